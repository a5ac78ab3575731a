# make play: build and start the game.   make test: build and pass every suite.
JOBS ?= 2
BUILD := build
ASAN := build-asan

.PHONY: play test setup build build-asan test-release test-asan bench clean desktop-walk deb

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

test: test-release test-asan

# Every benchmark; the Frame/ ones give each screen's frame cost at rest and
# at its busiest (CPU, draw calls, pixels, skipped frames). Pick some with
# BENCH_ARGS=--benchmark_filter=Frame/ and so on.
BENCH_ARGS ?=
bench: build
	./$(BUILD)/bin/playroom_bench --benchmark_counters_tabular=true $(BENCH_ARGS)

# The desktop game in a real X window under Xvfb, clicked through to an
# instrument; screenshots, log and recorded sound in build/desktop-walk/.
desktop-walk: build
	tests/desktop/xvfb_walk.sh $(BUILD)/bin/playroom $(BUILD)/desktop-walk

# The Debian package of the desktop game (build/playroom_*.deb).
deb: build
	cd $(BUILD) && cpack

clean:
	rm -rf $(BUILD) $(ASAN)
