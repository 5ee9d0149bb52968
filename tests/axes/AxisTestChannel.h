/*
 * A fake channel that serves Y samples at indices 0..n-1 to one X and one Y axis. It links itself
 * to both axes when built and unlinks when destroyed. RemoveAxis clears the pointer of an axis
 * that goes first, so the destructor skips that axis. Samples should change only through SetY,
 * which makes both axes drop their cached min/max.
 */
#pragma once
// A channel as an axis sees it, with samples the test sets: for the axis classes' tests.

#include "KSVector.h"
#include "axes/KSAxisAutoScale.h"
#include "axes/KSDisplayAxis.h"

#include <algorithm>
#include <cmath>
#include <vector>

class TTestAxisChannel final : public IKSAxisChannel {
public:
    TTestAxisChannel(TKSDisplayAxis& x, TKSDisplayAxis& y) : X(&x), Y(&y) {
        X->AddChannelLink(this);
        Y->AddChannelLink(this);
    }
    ~TTestAxisChannel() override {
        if (X)
            X->RemoveChannelLink(this);
        if (Y)
            Y->RemoveChannelLink(this);
    }

    // Y samples on the index ramp 0, 1, 2 ...
    void SetY(std::vector<double> samples) {
        Samples = std::move(samples);
        // Both axes are invalidated because the sample count changes the X extent as well as the Y
        // range.
        X->InvalidateMinMaxCache();
        Y->InvalidateMinMaxCache();
    }

    bool GetAxisEnabled() const override { return Enabled; }
    TKSDisplayAxis* GetAxisXAxis() const override { return X; }
    TKSDisplayAxis* GetAxisYAxis() const override { return Y; }
    uint32_t GetAxisSampleCount() const override { return uint32_t(Samples.size()); }
    TKSXExtent GetAxisXExtent() const override {
        if (Samples.empty())
            return {};
        // X runs over the sample indices: 4 samples give 0..3 with count 4.
        return {0.0, double(Samples.size() - 1), uint32_t(Samples.size())};
    }
    bool GetAxisYMinMax(int64_t first, int64_t last, double& min, double& max) const override {
        const int64_t count = int64_t(Samples.size());
        first = std::clamp<int64_t>(first, 0, count);
        // Indices are clamped to the samples: with 3 samples, -2..10 becomes 0..2. With no
        // samples, first 0 and last -1 give false.
        last = std::clamp<int64_t>(last, -1, count - 1);
        if (first > last)
            return false;
        return ks::FiniteMinMax(Samples.data() + first, size_t(last - first + 1), min, max);
    }
    double GetAxisSampleRate() const override { return SampleRate; }
    TKSChannelDomains GetAxisDomains() const override { return Domains; }
    void GetAxisSamples(bool x, std::vector<double>& samples) const override {
        samples = Samples;
        // The X samples are the index ramp, matching the extent above.
        if (x)
            for (size_t i = 0; i < samples.size(); ++i)
                samples[i] = double(i);
    }
    void RemoveAxis(TKSDisplayAxis& axis) override {
        if (X == &axis)
            X = nullptr;
        if (Y == &axis)
            Y = nullptr;
    }

    TKSDisplayAxis* X;
    TKSDisplayAxis* Y;
    std::vector<double> Samples;
    bool Enabled = true;
    double SampleRate = 0.0;
    TKSChannelDomains Domains;
};
