# make play: build and start the game.   make test: build and pass every suite.
JOBS ?= 2
BUILD := build
ASAN := build-asan

.PHONY: play test setup build build-asan test-release test-asan bench clean desktop-walk desktop-leave deb test-package frame-traces desktop-cpu soak build-fuzz test-fuzz fuzz web web-assets serve-web test-web web-cost

setup:
	@./scripts/setup.sh

build: setup
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release
	ninja -C $(BUILD) -j$(JOBS)

play: build
	./$(BUILD)/bin/playroom

test-release: build
	cd $(BUILD) && ctest -j$(JOBS) --output-on-failure

# The sanitizer build reuses the release build's packaged assets.
build-asan: build
	cmake -S . -B $(ASAN) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPLAYROOM_SANITIZE=ON \
	  -DPLAYROOM_BUILD_ASSETS=OFF -DPLAYROOM_BUILD_BENCH=OFF -DPLAYROOM_ASSET_OUT=$(CURDIR)/$(BUILD)/assets
	ninja -C $(ASAN) -j$(JOBS)

test-asan: build-asan
	cd $(ASAN) && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest -j$(JOBS) --output-on-failure

test: test-release test-asan test-fuzz test-package

# The random player through the whole game: a million events (about six
# minutes); SOAK_SEED picks another game, SOAK_EVENTS another length.
SOAK_EVENTS ?= 1000000
SOAK_SEED ?= 1
soak: build
	./$(BUILD)/bin/playroom --headless --assets $(BUILD)/assets --monkey $(SOAK_EVENTS) --seed $(SOAK_SEED)

# libFuzzer targets for every loader that reads a file (clang, a project of
# its own in fuzz/). make test runs each for a fixed count on a corpus seeded
# from the packaged assets; make fuzz runs each for FUZZ_SECONDS, keeping what
# it finds in build-fuzz/corpus/ (crashes as build-fuzz/corpus/KIND-crash-*).
FUZZ := build-fuzz
FUZZ_SECONDS ?= 600
FUZZ_TARGETS := png mp3 plist font script
build-fuzz: build
	cmake -S fuzz -B $(FUZZ) -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
	  -DPLAYROOM_FUZZ_ASSETS=$(CURDIR)/$(BUILD)/assets
	ninja -C $(FUZZ) -j$(JOBS)

test-fuzz: build-fuzz
	cd $(FUZZ) && ctest -j$(JOBS) --output-on-failure

fuzz: build-fuzz
	@for t in $(FUZZ_TARGETS); do \
	  dict=; [ -f fuzz/dict/$$t.dict ] && dict=-dict=$(CURDIR)/fuzz/dict/$$t.dict; \
	  log=$(FUZZ)/fuzz-$$t.log; \
	  if fuzz/run.sh $(FUZZ)/fuzz_$$t $$t $(CURDIR)/$(BUILD)/assets $(CURDIR)/fuzz $(CURDIR)/$(FUZZ)/corpus/$$t \
	       -max_total_time=$(FUZZ_SECONDS) $$dict >$$log 2>&1; then \
	    echo "fuzz $$t: $$(grep -h '^Done' $$log)"; \
	  else tail -n 40 $$log; echo "fuzz $$t: failed, see $$log"; exit 1; fi; \
	done

# Every benchmark; the Frame/ ones give each screen's frame cost at rest and
# at its busiest (CPU, draw calls, pixels, skipped frames). Pick some with
# BENCH_ARGS=--benchmark_filter=Frame/ and so on.
BENCH_ARGS ?=
bench: build
	./$(BUILD)/bin/playroom_bench --benchmark_counters_tabular=true $(BENCH_ARGS)

# The whole suite run with no frames drawn, every frame drawn and only
# changed frames drawn, every end-to-end trace compared (build/frame-traces/).
frame-traces: build
	scripts/compare-frame-traces.sh $(BUILD) $(BUILD)/frame-traces

# What the desktop game costs in use under Xvfb with software GL: CPU of
# each state and of strokes, tap -> audio driver latency, peak RSS, the
# first frame (build/desktop-cpu/results.txt), and a bare GL window's
# start and memory beside them. TUXPAINT=... GCOMPRIS=... name installed
# peers to measure beside it.
desktop-cpu: build
	scripts/measure-desktop-cpu.sh $(BUILD)/bin/playroom $(BUILD)/desktop-cpu

# The desktop game in a real X window under Xvfb, clicked through to an
# instrument; screenshots, log and recorded sound in build/desktop-walk/.
desktop-walk: build
	tests/desktop/xvfb_walk.sh $(BUILD)/bin/playroom $(BUILD)/desktop-walk

# The leave question in a real window under Xvfb and openbox: Escape on the
# title, a click on the door that does not leave, the close button, the held
# door that does; screenshots and log in build/desktop-leave/.
desktop-leave: build
	tests/desktop/xvfb_leave.sh $(BUILD)/bin/playroom $(BUILD)/desktop-leave

# The Debian package of the desktop game (build/playroom_*.deb).
deb: build
	rm -f $(BUILD)/playroom_*.deb
	cd $(BUILD) && cpack

# The package unpacked into a clean root and checked as a maintainer would
# (lintian, manual page, copyright, metadata), then its game walked through
# under Xvfb; the record in build/package-test/.
test-package: deb
	tests/package/package_test.sh $(BUILD)/playroom_*.deb $(BUILD)/package-test

# The game in a browser (platform/web): build/web/ holds the page, playroom.js
# and .wasm, the packaged assets (playroom.data), the manifest and the
# service worker. Emscripten's tools find their node modules in NODE_PATH.
WEB := build/web
WEB_BUILD := build/web-build
EMENV := NODE_PATH=/usr/share/nodejs$${NODE_PATH:+:$$NODE_PATH}

# The native build's packaged assets (the web build packs them) and the
# screenshots the software-centre metadata links to (published with it).
web-assets: setup
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release
	ninja -C $(BUILD) -j$(JOBS) assets screenshots

web: web-assets
	./scripts/setup.sh platform/web/packages.txt
	$(EMENV) emcmake cmake -S . -B $(WEB_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DPLAYROOM_BUILD_ASSETS=OFF \
	  -DPLAYROOM_BUILD_TESTS=OFF -DPLAYROOM_BUILD_BENCH=OFF -DPLAYROOM_ASSET_OUT=$(CURDIR)/$(BUILD)/assets \
	  -DPLAYROOM_SCREENSHOTS=$(CURDIR)/$(BUILD)/share/screenshots -DPLAYROOM_WEB_OUT=$(CURDIR)/$(WEB)
	$(EMENV) ninja -C $(WEB_BUILD) -j$(JOBS)

# Serves build/web on http://127.0.0.1:8080/ (PORT=... for another port).
PORT ?= 8080
serve-web: web
	node platform/web/serve.mjs $(WEB) $(PORT)

# The web build in headless Chromium (tests/web): screenshots and the first
# visit's size and time in build/web-test/.
test-web: web
	./scripts/setup.sh tests/web/packages.txt
	cd tests/web && npm ci --no-audit --no-fund
	cd tests/web && PLAYROOM_WEB_DIR=$(CURDIR)/$(WEB) PLAYROOM_WEB_TEST_OUT=$(CURDIR)/build/web-test \
	  node --test --test-concurrency=1 web.test.mjs shapes.test.mjs page.test.mjs

# What the web build costs in headless Chromium: CPU of the title, the
# chooser and the colouring page, frames drawn, touch -> sound start
# (build/web-cost/results.txt). WEB_BEFORE=label=DIR measures another web
# build beside it in the same run.
WEB_BEFORE ?=
web-cost: web
	./scripts/setup.sh tests/web/packages.txt
	cd tests/web && npm ci --no-audit --no-fund
	node bench/web_cost.mjs build/web-cost $(WEB_BEFORE) now=$(WEB)

clean:
	rm -rf $(BUILD) $(ASAN) $(FUZZ)
