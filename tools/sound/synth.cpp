// The sound synthesiser.
#include "tools/sound/synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {

// A small deterministic generator, so that the same sources give the same bytes.
struct Random {
    // The generator's whole state. Render seeds it once, and every repeat's jitter and every noise
    // sample draw from it in turn, so changing the order or number of draws changes every sound
    // after it.
    uint32_t state;
    double Next()   // -1..1
    {
        // A linear congruential step; unsigned arithmetic wraps modulo 2^32.
        state = state * 1664525u + 1013904223u;
        // The top 24 bits give 0..16777215, which divided by 2^23, less one, land in -1 up to just
        // under 1; 8388608, for example, maps to 0.
        return (state >> 8) / 8388608.0 - 1;
    }
};

// Any wave name not matched below, including the default "sine", gives a sine.
double Wave(const std::string& wave, double phase)
{
    // Only the fractional part counts, so phase may grow without bound: 2.25 becomes 0.25, where
    // square gives 0.8, saw -0.5, triangle 0 and sine 1.
    phase -= std::floor(phase);
    if (wave == "square")
        return phase < 0.5 ? 0.8 : -0.8;
    if (wave == "saw")
        return 2 * phase - 1;
    if (wave == "triangle")
        return 4 * std::fabs(phase - 0.5) - 1;
    return std::sin(2 * M_PI * phase);
}

// A biquad (low, high or band pass) whose cutoff may move from sample to sample.
struct Biquad {
    // The last two inputs and outputs; one Biquad serves one note, so this history carries from
    // sample to sample.
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    double Run(const std::string& kind, double in, double cutoff, double q)
    {
        // Keeps the cutoff between 20 Hz and 0.45 of the sample rate, under half the sample rate.
        cutoff = std::clamp(cutoff, 20.0, sampleRate * 0.45);
        // Coefficients are recomputed every sample because the cutoff may sweep; q sets alpha, so
        // a larger q gives a narrower, more resonant response.
        const double w = 2 * M_PI * cutoff / sampleRate, alpha = std::sin(w) / (2 * q), c = std::cos(w);
        double b0, b1, b2;
        // Any kind other than "low" or "high" gives the band pass.
        if (kind == "low")
            b0 = (1 - c) / 2, b1 = 1 - c, b2 = (1 - c) / 2;
        else if (kind == "high")
            b0 = (1 + c) / 2, b1 = -(1 + c), b2 = (1 + c) / 2;
        else
            b0 = alpha, b1 = 0, b2 = -alpha;
        const double a0 = 1 + alpha, a1 = -2 * c, a2 = 1 - alpha;
        // The difference equation, with every term divided by a0.
        const double out = (b0 * in + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2) / a0;
        // The history shifts only after out is computed, since out uses the old values.
        x2 = x1, x1 = in, y2 = y1, y1 = out;
        return out;
    }
};

// Adds one playing of layer l into out, from start seconds on, with pitch and gain being the
// per-repeat multipliers from Render; overlapping notes sum.
void RenderOnce(const Layer& l, double start, double pitch, double gain, Random& rnd, std::vector<double>& out)
{
    // Times are truncated to whole samples.
    const int first = (int)(start * sampleRate), count = (int)(l.dur * sampleRate);
    // Grows out with zeros so a note can reach past everything rendered before it.
    if ((size_t)(first + count) > out.size())
        out.resize(first + count + 1, 0);
    // One running phase per partial; partials past the sixteenth are ignored.
    double phase[16] = {};
    double pink[3] = {}, brown = 0;
    Biquad filter;
    for (int i = 0; i < count; i++) {
        // k runs from 0 at the first sample to 1 at the last; the max keeps a one-sample note from
        // dividing by zero.
        const double t = (double)i / sampleRate, k = (double)i / std::max(count - 1, 1);
        double v;
        if (l.noise) {
            const double white = rnd.Next();
            if (l.wave == "pink") {
                // Three leaky sums of white noise at different rates, plus some white itself, tilt
                // the spectrum down with frequency; the quarter scales the total down.
                pink[0] = 0.99765 * pink[0] + white * 0.0990460;
                pink[1] = 0.96300 * pink[1] + white * 0.2965164;
                pink[2] = 0.57000 * pink[2] + white * 1.0526913;
                v = (pink[0] + pink[1] + pink[2] + white * 0.1848) * 0.25;
            } else if (l.wave == "brown") {
                // A random walk held to plus or minus one and leaked toward zero each sample, so
                // it cannot stay pinned at a limit; it is doubled afterwards.
                brown = std::clamp(brown + white * 0.06, -1.0, 1.0) * 0.998;
                v = brown * 2;
            } else {
                v = white;
            }
        } else {
            // An exponential sweep sounds even to the ear.
            double f = l.to > 0 ? l.freq * std::pow(l.to / l.freq, k) : l.freq;
            // Vibrato scales the frequency by up to vibdepth at vibrate Hz. Before it, a sweep
            // from 440 to 880 gives 440·√2, about 622 Hz, at k = 0.5.
            f *= pitch * (1 + l.vibdepth * std::sin(2 * M_PI * l.vibrate * t));
            v = 0;
            double total = 0;
            // Each partial is a frequency ratio and an amplitude.
            for (size_t p = 0; p < l.partials.size() && p < 16; p++) {
                phase[p] += f * l.partials[p].first / sampleRate;
                // Higher partials of a bell die sooner.
                const double fade = l.decay > 0 ? std::exp(-t * (l.partials[p].first - 1) / (l.decay * 3)) : 1;
                // With decay 0.5, the ratio-1 partial never fades, while ratio 3 is scaled by
                // exp(-t·2/1.5), about a quarter after one second.
                v += Wave(l.wave, phase[p]) * l.partials[p].second * fade;
                total += l.partials[p].second;
            }
            // Dividing by the summed amplitudes keeps the mix within one wave's range. With no
            // partials, v stays 0, and the floor prevents a division by zero.
            v /= std::max(total, 1e-9);
        }
        if (!l.filter.empty()) {
            // The cutoff sweeps exponentially like the pitch and follows the per-repeat pitch
            // multiplier, so jittered copies keep the same tone colour.
            const double cutoff = (l.cutoffto > 0 ? l.cutoff * std::pow(l.cutoffto / l.cutoff, k) : l.cutoff) * pitch;
            v = filter.Run(l.filter, v, cutoff, l.q);
        }
        // A linear rise over attack seconds, or full level at once when attack is zero.
        double env = l.attack > 0 ? std::min(1.0, t / l.attack) : 1;
        // The exponential fall begins only once the attack ends; at t = attack + decay the level
        // is about 0.37.
        if (l.decay > 0 && t > l.attack)
            env *= std::exp(-(t - l.attack) / l.decay);
        // The release ramps to zero over the last 10 ms; 5 ms before the end the level is halved.
        env *= std::min(1.0, (l.dur - t) / 0.01);       // a short release, never a cut
        // Tremolo swings the level between 0.2 and 1.0 at tremolo Hz.
        if (l.tremolo > 0)
            env *= 0.6 + 0.4 * std::sin(2 * M_PI * l.tremolo * t);
        out[first + i] += v * env * l.gain * gain;
    }
}

// Parses s as a double. bad is only ever set, never cleared, so one check after many calls catches
// any empty value or trailing text.
double Number(const std::string& s, bool& bad)
{
    char* end;
    const double v = strtod(s.c_str(), &end);
    bad = bad || s.empty() || *end;
    return v;
}

} // namespace

// Fills l from words such as "tone f=440 dur=0.5"; returns true with error set on failure, false
// on success.
bool ParseLayer(const std::vector<std::string>& words, Layer& l, std::string& error)
{
    if (words.empty() || (words[0] != "tone" && words[0] != "noise")) {
        error = "a layer starts with tone or noise";
        return true;
    }
    // Reset first, so no setting leaks in from a layer parsed before.
    l = Layer{};
    l.noise = words[0] == "noise";
    // Noise plays "pink", "brown", or white for any other wave name.
    l.wave = l.noise ? "white" : "sine";
    bool bad = false;
    for (size_t i = 1; i < words.size(); i++) {
        const size_t eq = words[i].find('=');
        if (eq == std::string::npos) {
            error = "expected key=value: " + words[i];
            return true;
        }
        // Only the first '=' splits, so the value may itself contain '='.
        const std::string key = words[i].substr(0, eq), value = words[i].substr(eq + 1);
        if (key == "f") l.freq = Number(value, bad);
        else if (key == "to") l.to = Number(value, bad);
        else if (key == "wave" || key == "c") l.wave = value;
        else if (key == "at") l.at = Number(value, bad);
        else if (key == "dur") l.dur = Number(value, bad);
        else if (key == "a") l.attack = Number(value, bad);
        else if (key == "d") l.decay = Number(value, bad);
        else if (key == "g") l.gain = Number(value, bad);
        else if (key == "trem") l.tremolo = Number(value, bad);
        else if (key == "q") l.q = Number(value, bad);
        else if (key == "n") l.repeat = (int)Number(value, bad);
        else if (key == "gap") l.gap = Number(value, bad);
        else if (key == "jit") l.jitter = Number(value, bad);
        else if (key == "vib") {
            // "vib=5/0.03" gives 5 Hz at 3 percent; without a slash the whole value is the rate
            // and the depth is 0.02.
            const size_t slash = value.find('/');
            l.vibrate = Number(value.substr(0, slash), bad);
            l.vibdepth = slash == std::string::npos ? 0.02 : Number(value.substr(slash + 1), bad);
        } else if (key == "lp" || key == "hp" || key == "bp") {
            l.filter = key == "lp" ? "low" : key == "hp" ? "high" : "band";
            // "lp=200>2000" sweeps from 200 to 2000 Hz; without '>', cutoffto keeps its default.
            const size_t arrow = value.find('>');
            l.cutoff = Number(value.substr(0, arrow), bad);
            if (arrow != std::string::npos)
                l.cutoffto = Number(value.substr(arrow + 1), bad);
        } else if (key == "harm") {
            // ratio:amplitude,ratio:amplitude...
            l.partials.clear();
            size_t start = 0;
            // The "<=" lets the part after the final comma be read: "1:1,2:0.5,3" gives (1,1),
            // (2,0.5) and (3,1), while an empty value or a trailing comma yields an empty part,
            // which marks the layer bad.
            while (start <= value.size()) {
                size_t comma = value.find(',', start);
                if (comma == std::string::npos)
                    comma = value.size();
                const std::string part = value.substr(start, comma - start);
                const size_t colon = part.find(':');
                l.partials.push_back({Number(part.substr(0, colon), bad),
                                      colon == std::string::npos ? 1.0 : Number(part.substr(colon + 1), bad)});
                // After the last part, start passes the end, which ends the loop.
                start = comma + 1;
            }
        } else {
            error = "unknown key " + key;
            return true;
        }
    }
    // Checked only after every word is read: a duration up to 10 s, 1 to 64 repeats and a positive
    // freq, which noise layers must meet too.
    if (bad || l.dur <= 0 || l.dur > 10 || l.repeat < 1 || l.repeat > 64 || l.freq <= 0) {
        error = "bad value in layer";
        return true;
    }
    return false;
}

// Mixes all layers, in order, into one buffer of unscaled samples; the same layers and seed always
// give the same result.
std::vector<double> Render(const std::vector<Layer>& layers, const unsigned seed)
{
    std::vector<double> out;
    // The +1 makes seed 0 start from state 1.
    Random rnd{seed * 2654435761u + 1};
    for (const Layer& l : layers)
        for (int r = 0; r < l.repeat; r++) {
            // Three draws per repeat, in this order, before the note's own noise draws. With
            // jitter 0.2, pitch lies within 0.9..1.1, gain within 0.9..1 and the gap within 6
            // percent either way, and the start is clamped so it is never before zero.
            const double pitch = 1 + l.jitter * rnd.Next() * 0.5;
            const double gain = 1 - l.jitter * std::fabs(rnd.Next()) * 0.5;
            const double start = std::max(0.0, l.at + r * l.gap * (1 + l.jitter * rnd.Next() * 0.3));
            RenderOnce(l, start, pitch, gain, rnd, out);
        }
    return out;
}

// Turns mixed samples into 16-bit samples whose largest magnitude is peak of full scale; anything
// scaled past full scale is clipped.
std::vector<short> Finish(std::vector<double> samples, const double peak)
{
    samples.resize(samples.size() + sampleRate / 20, 0);     // a little silence to end on
    // Noise and low sweeps leave a slow drift: a DC blocker takes out what no speaker plays, and its
    // ringing has died away within the silence at the end, so the sound's mean is nought.
    const double keep = 1 - 2 * M_PI * dcCutoff / sampleRate;
    double lastin = 0, lastout = 0;
    for (double& v : samples) {
        const double in = v;
        v = in - lastin + keep * lastout;
        lastin = in, lastout = v;
    }
    double high = 0;
    for (const double v : samples)
        high = std::max(high, std::fabs(v));
    // The largest magnitude becomes peak; all-silent input gives scale 0 and silence out.
    const double scale = high > 0 ? peak / high : 0;
    std::vector<short> out(samples.size());
    // Ramps of sampleRate/200 samples, 5 ms, at both ends make the first and last samples exactly
    // zero.
    const size_t fade = sampleRate / 200;
    for (size_t i = 0; i < samples.size(); i++) {
        double v = samples[i] * scale;
        if (i < fade)
            v *= (double)i / fade;
        // Counted back from the last sample: it gets factor 0, the one before it 1/fade.
        if (samples.size() - 1 - i < fade)
            v *= (double)(samples.size() - 1 - i) / fade;
        // Clamped before conversion, so no value wraps in the short range.
        out[i] = (short)std::lround(std::clamp(v, -1.0, 1.0) * 32767);
    }
    return out;
}

// Wraps the samples in a 44-byte-header WAV image of mono 16-bit PCM, with every field
// little-endian.
std::vector<unsigned char> WaveFile(const std::vector<short>& samples)
{
    std::vector<unsigned char> f;
    const auto u32 = [&](uint32_t v) { for (int i = 0; i < 4; i++) f.push_back((unsigned char)(v >> (8 * i))); };
    const auto u16 = [&](uint32_t v) { f.push_back((unsigned char)v), f.push_back((unsigned char)(v >> 8)); };
    // Takes a four-letter literal (five chars with its terminator) and writes only the letters.
    const auto tag = [&](const char (&name)[5]) { for (int i = 0; i < 4; i++) f.push_back((unsigned char)name[i]); };
    const uint32_t data = (uint32_t)samples.size() * 2;
    tag("RIFF");
    // The RIFF size counts everything after this field: 36 header bytes plus the data, so 1000
    // samples give 2000 data bytes and 2036 here.
    u32(36 + data);
    tag("WAVE"), tag("fmt ");
    // The fmt chunk: 16 bytes long, format 1 (PCM), one channel, the rate, two bytes per sample
    // per second, block align 2, and 16 bits.
    u32(16), u16(1), u16(1), u32(sampleRate), u32(sampleRate * 2), u16(2), u16(16);
    tag("data");
    u32(data);
    for (const short s : samples)
        u16((uint16_t)s);
    return f;
}
