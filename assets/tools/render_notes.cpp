// Renders a small note score with a General-MIDI SoundFont through the
// libfluidsynth API and writes a 32-bit float stereo WAV (no clipping; the
// sound script trims and normalises afterwards).
//
//   render_notes SOUNDFONT SCORE OUT.wav
//
// Score lines (times and durations in seconds, '#' starts a comment):
//   program CH PROG        General-MIDI program (0-based) on channel CH
//   note T CH KEY VEL DUR  one note; channel 9 is the GM percussion kit
//   end T                  total length (defaults to the last note off + 2 s)
#include <fluidsynth.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 44100;

// One timed synthesizer command. For a program change a is the program, for a note-off the key,
// and for a note-on a is the key and b the velocity; b is otherwise 0.
struct Event {
    double time;
    int order;  // note-offs before note-ons at the same time
    int kind;   // 0 program, 1 off, 2 on
    int channel;
    int a;
    int b;
};

// Reads the whole score and stops with false at the first bad line, naming its number. On success
// the events are in playing order and end is positive; a score without any lines gives no events
// and an end of 2 s.
bool readScore(const char* path, std::vector<Event>& events, double& end) {
    std::ifstream in(path);
    if (!in) {
        std::fprintf(stderr, "render_notes: cannot read %s\n", path);
        return false;
    }
    std::string line;
    int lineNo = 0;
    double lastOff = 0.0;
    // A negative value marks that no end line has been read, since a valid one must be above 0.
    end = -1.0;
    while (std::getline(in, line)) {
        ++lineNo;
        // Without a '#' find returns npos and substr keeps the whole line.
        line = line.substr(0, line.find('#'));
        std::istringstream ss(line);
        std::string word;
        if (!(ss >> word)) continue;
        // Stays false for an unknown word, so a misspelt command is rejected rather than skipped.
        bool ok = false;
        if (word == "program") {
            int ch = 0, prog = 0;
            ok = static_cast<bool>(ss >> ch >> prog) && ch >= 0 && ch < 16 && prog >= 0 && prog < 128;
            // Program changes sit at time 0 with the lowest order, so they precede the notes
            // wherever they stand in the score. If a channel is given two, the later line wins.
            if (ok) events.push_back({0.0, 0, 0, ch, prog, 0});
        } else if (word == "note") {
            double t = 0, dur = 0;
            int ch = 0, key = 0, vel = 0;
            // Velocity 0 is refused because MIDI treats a note-on with velocity 0 as a note-off.
            ok = static_cast<bool>(ss >> t >> ch >> key >> vel >> dur) && t >= 0 && dur > 0 && ch >= 0 && ch < 16 &&
                 key >= 0 && key < 128 && vel > 0 && vel < 128;
            if (ok) {
                // Each note becomes two events: "note 1 0 60 100 0.5" switches key 60 on at 1 s
                // and off at 1.5 s.
                events.push_back({t, 2, 2, ch, key, vel});
                events.push_back({t + dur, 1, 1, ch, key, 0});
                lastOff = std::max(lastOff, t + dur);
            }
        } else if (word == "end") {
            ok = static_cast<bool>(ss >> end) && end > 0;
        }
        if (!ok) {
            std::fprintf(stderr, "render_notes: %s:%d: bad line\n", path, lineNo);
            return false;
        }
    }
    if (end < 0) end = lastOff + 2.0;
    // With the off first at equal times, a key repeated just as its previous note ends is not
    // silenced by that note's off. The stable sort keeps score order for full ties.
    std::stable_sort(events.begin(), events.end(), [](const Event& x, const Event& y) {
        return x.time != y.time ? x.time < y.time : x.order < y.order;
    });
    return true;
}

// Writes the lowest byte first, as WAV requires, whatever the machine's own byte order.
void put32(std::FILE* f, std::uint32_t v) {
    unsigned char b[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                          static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)};
    std::fwrite(b, 1, 4, f);
}

void put16(std::FILE* f, std::uint16_t v) {
    unsigned char b[2] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8)};
    std::fwrite(b, 1, 2, f);
}

bool writeWav(const char* path, const std::vector<float>& interleaved) {
    std::FILE* f = std::fopen(path, "wb");
    if (!f) return false;
    const auto bytes = static_cast<std::uint32_t>(interleaved.size() * sizeof(float));
    std::fwrite("RIFF", 1, 4, f);
    // The size counts what follows this field: 4 bytes for WAVE, 26 for the format chunk, 8 for
    // the data chunk's header, then the samples.
    put32(f, 38 + bytes);
    std::fwrite("WAVEfmt ", 1, 8, f);
    put32(f, 18);
    put16(f, 3);  // IEEE float
    put16(f, 2);
    put32(f, kRate);
    // Bytes per second: 44100 frames of 2 channels at 4 bytes each, 352800. The next field is the
    // size of one frame, 8 bytes.
    put32(f, kRate * 2 * 4);
    put16(f, 8);
    put16(f, 32);
    put16(f, 0);  // no extension
    std::fwrite("data", 1, 4, f);
    put32(f, bytes);
    std::fwrite(interleaved.data(), sizeof(float), interleaved.size(), f);
    // Closing writes out what is still buffered, so a failure there is reported too.
    return std::fclose(f) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: render_notes SOUNDFONT SCORE OUT.wav\n");
        return 2;
    }
    std::vector<Event> events;
    double end = 0;
    if (!readScore(argv[2], events, end)) return 1;

    fluid_set_log_function(FLUID_WARN, nullptr, nullptr);
    fluid_set_log_function(FLUID_INFO, nullptr, nullptr);
    fluid_set_log_function(FLUID_DBG, nullptr, nullptr);
    // Declared before the synth, so it is destroyed after it. The values must be set before
    // new_fluid_synth, which reads the sample rate when it creates the synth.
    std::unique_ptr<fluid_settings_t, decltype(&delete_fluid_settings)> settings(new_fluid_settings(),
                                                                                  &delete_fluid_settings);
    fluid_settings_setnum(settings.get(), "synth.sample-rate", kRate);
    fluid_settings_setnum(settings.get(), "synth.gain", 0.5);
    fluid_settings_setint(settings.get(), "synth.reverb.active", 1);
    fluid_settings_setint(settings.get(), "synth.chorus.active", 0);
    std::unique_ptr<fluid_synth_t, decltype(&delete_fluid_synth)> synth(new_fluid_synth(settings.get()),
                                                                        &delete_fluid_synth);
    if (!synth || fluid_synth_sfload(synth.get(), argv[1], 1) == FLUID_FAILED) {
        std::fprintf(stderr, "render_notes: cannot load %s\n", argv[1]);
        return 1;
    }

    // Length in stereo frames: an end of 2.5 s gives 110250. Events at or beyond the end are not
    // played.
    const auto total = static_cast<std::size_t>(end * kRate);
    std::vector<float> left(total), right(total);
    std::size_t done = 0;
    std::size_t next = 0;
    while (done < total) {
        // Sends every event whose frame has been reached, so the next one left lies beyond done
        // and the subtraction below cannot wrap.
        while (next < events.size() && static_cast<std::size_t>(events[next].time * kRate) <= done) {
            const Event& e = events[next++];
            if (e.kind == 0) fluid_synth_program_change(synth.get(), e.channel, e.a);
            else if (e.kind == 2) fluid_synth_noteon(synth.get(), e.channel, e.a, e.b);
            else fluid_synth_noteoff(synth.get(), e.channel, e.a);
        }
        std::size_t until = total;
        if (next < events.size()) until = std::min(total, static_cast<std::size_t>(events[next].time * kRate));
        // A block ends at the next event's frame or after 512 frames. With the next event at frame
        // 1000, blocks of 512 and 488 are rendered and the event is then sent exactly on its
        // frame.
        const std::size_t n = std::max<std::size_t>(1, std::min<std::size_t>(until - done, 512));
        const std::size_t len = std::min(n, total - done);
        fluid_synth_write_float(synth.get(), static_cast<int>(len), left.data() + done, 0, 1, right.data() + done, 0, 1);
        done += len;
    }
    // The synth fills separate channels, while the WAV data needs left and right alternating,
    // frame by frame.
    std::vector<float> out(total * 2);
    for (std::size_t i = 0; i < total; ++i) {
        out[2 * i] = left[i];
        out[2 * i + 1] = right[i];
    }
    if (!writeWav(argv[3], out)) {
        std::fprintf(stderr, "render_notes: cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}
