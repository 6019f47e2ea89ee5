#include "audio/Loudness.h"

#include <algorithm>
#include <cmath>
#include <deque>

namespace assetgen::audio {

namespace {

// A second-order filter section (direct form I).
struct Biquad {
    double b0, b1, b2, a1, a2;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    double operator()(double x) {
        double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1, x1 = x, y2 = y1, y1 = y;
        return y;
    }
};

// The K-weighting of BS.1770 (a high shelf for the head, then a high pass), designed for `rate`
// from its analogue prototype so that any sample rate gives the standard's response.
std::vector<double> kWeightedSquares(const std::vector<float>& samples, int rate) {
    const double pi = 3.14159265358979323846;
    double fs = rate;
    double f0 = 1681.974450955533, gain = 3.999843853973347, q = 0.7071752369554196;
    double k = std::tan(pi * f0 / fs), vh = std::pow(10.0, gain / 20.0), vb = std::pow(vh, 0.4996667741545416);
    double a0 = 1.0 + k / q + k * k;
    Biquad shelf{(vh + vb * k / q + k * k) / a0, 2.0 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
                 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
    f0 = 38.13547087602444, q = 0.5003270373238773;
    k = std::tan(pi * f0 / fs);
    a0 = 1.0 + k / q + k * k;
    Biquad highPass{1.0, -2.0, 1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
    std::vector<double> out(samples.size());
    for (size_t i = 0; i < samples.size(); ++i) {
        double y = highPass(shelf(samples[i]));
        out[i] = y * y;
    }
    return out;
}

double lufs(double meanSquare) { return meanSquare > 0 ? -0.691 + 10.0 * std::log10(meanSquare) : -100.0; }

}  // namespace

double integratedLoudness(const std::vector<float>& samples, int rate) {
    if (samples.empty() || rate <= 0) return -100.0;
    std::vector<double> sq = kWeightedSquares(samples, rate);
    std::vector<double> prefix(sq.size() + 1, 0.0);
    for (size_t i = 0; i < sq.size(); ++i) prefix[i + 1] = prefix[i] + sq[i];
    size_t block = size_t(0.4 * rate), step = size_t(0.1 * rate);
    std::vector<double> blocks;
    if (sq.size() < block) blocks.push_back(prefix.back() / double(sq.size()));
    for (size_t s = 0; s + block <= sq.size(); s += step) blocks.push_back((prefix[s + block] - prefix[s]) / double(block));
    auto gatedMean = [&](double gate) {
        double sum = 0;
        size_t n = 0;
        for (double z : blocks)
            if (lufs(z) > gate) sum += z, ++n;
        return n ? sum / double(n) : 0.0;
    };
    double ungated = gatedMean(-70.0);
    if (ungated <= 0) return -100.0;
    return lufs(gatedMean(lufs(ungated) - 10.0));
}

double peakDb(const std::vector<float>& samples) {
    float p = 0;
    for (float v : samples) p = std::max(p, std::fabs(v));
    return p > 0 ? 20.0 * std::log10(p) : -100.0;
}

double trailingSilence(const std::vector<float>& samples, int rate, double thresholdDb) {
    float t = float(std::pow(10.0, thresholdDb / 20.0));
    size_t n = samples.size();
    while (n > 0 && std::fabs(samples[n - 1]) <= t) --n;
    return double(samples.size() - n) / rate;
}

namespace {

void scale(std::vector<float>& s, double db) {
    float g = float(std::pow(10.0, db / 20.0));
    for (float& v : s) v *= g;
}

// Holds every sample under `ceiling`: the gain each sample needs, its minimum over a 2.5 ms
// neighbourhood, then averaged over the same span, so the gain moves smoothly and is never above
// what any sample within reach needs.
void limit(std::vector<float>& s, int rate, float ceiling) {
    size_t n = s.size(), r = size_t(0.0025 * rate);
    std::vector<float> need(n), held(n);
    bool any = false;
    for (size_t i = 0; i < n; ++i) {
        float a = std::fabs(s[i]);
        need[i] = a > ceiling ? ceiling / a : 1.0f;
        any |= need[i] < 1.0f;
    }
    if (!any) return;
    // Minimum over [i - r, i + r] with a queue of indices whose needs rise from front to back.
    std::deque<size_t> q;
    for (size_t j = 0; j < n + r; ++j) {
        if (j < n) {
            while (!q.empty() && need[q.back()] >= need[j]) q.pop_back();
            q.push_back(j);
        }
        if (j < r) continue;
        size_t i = j - r;
        while (q.front() + r < i) q.pop_front();
        held[i] = need[q.front()];
    }
    std::vector<double> prefix(n + 1, 0.0);
    for (size_t i = 0; i < n; ++i) prefix[i + 1] = prefix[i] + held[i];
    for (size_t i = 0; i < n; ++i) {
        size_t a = i > r ? i - r : 0, b = std::min(n - 1, i + r);
        // The span of i lies within r of i, so every held value in it is at most need[i].
        double mean = (prefix[b + 1] - prefix[a]) / double(b - a + 1);
        s[i] *= float(std::min<double>(need[i], mean));
    }
}

}  // namespace

void levelVoice(std::vector<float>& s, int rate, double loudness, double ceilingDb) {
    if (s.empty()) return;
    // The voice's own silence: whatever will be quieter than -40 dBFS once the line has its
    // loudness (well above what counts as silence, so the breath left after it stays short).
    double gainDb = loudness - integratedLoudness(s, rate);
    float floor = float(std::pow(10.0, (-40.0 - gainDb) / 20.0));
    size_t first = 0, last = s.size() - 1;
    while (first < last && std::fabs(s[first]) < floor) ++first;
    while (last > first && std::fabs(s[last]) < floor) --last;
    size_t lead = size_t(0.03 * rate), fade = size_t(0.02 * rate), tail = size_t(0.08 * rate);
    size_t from = first > lead ? first - lead : 0, to = std::min(s.size(), last + 1 + fade);
    std::vector<float> out(s.begin() + long(from), s.begin() + long(to));
    for (size_t i = 0; i < fade && i < out.size(); ++i) out[out.size() - 1 - i] *= float(i) / float(fade);
    out.insert(out.end(), tail, 0.0f);

    // Loudness first, then the limiter, then the loudness the limiter took away, a few times over;
    // the limiter has the last word so no peak passes the ceiling.
    float ceiling = float(std::pow(10.0, ceilingDb / 20.0));
    scale(out, loudness - integratedLoudness(out, rate));
    for (int pass = 0; pass < 4; ++pass) {
        limit(out, rate, ceiling);
        double off = loudness - integratedLoudness(out, rate);
        if (std::fabs(off) < 0.05) break;
        scale(out, off);
    }
    limit(out, rate, ceiling);
    s = std::move(out);
}

}  // namespace assetgen::audio
