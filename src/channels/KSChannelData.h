#pragma once
// The only road by which samples are written into a channel and read back: set, append and copy
// out the data set, read the draw set, take snapshots. Holds nothing but its channel.
// Thread contract: any thread. Writes and data-set reads take the channel's data lock, draw-set
// reads its draw lock. A null pointer with a non-zero count throws std::invalid_argument and
// changes nothing; a zero count changes nothing; NaN and infinities are stored as given.

#include "KSBuffers.h"
#include "KSChannelDataSnapshot.h"
#include "KSPlotStages.h"
#include "KSSpanStatistics.h"

#include <cstdint>
#include <functional>

class TKSChannelStore;

// Whether value is a usable sample rate: finite and above 0.
bool KSIsSampleRate(double value);

// A channel's Data: every way samples are written into the channel and read back.
class TKSChannelData {
public:
    explicit TKSChannelData(TKSChannelStore& channel) : Channel(channel) {}
    TKSChannelData(const TKSChannelData&) = delete;
    TKSChannelData& operator=(const TKSChannelData&) = delete;

    // Replaces Y (keeping its newest SizeLimit values); X becomes the index ramp.
    template <KSSampleElement T> void SetYData(const T* data, uint32_t count);
    void SetYData(const IKSRealBuffer& data);
    void SetYData(const IKSIntegerBuffer& data);

    // Replaces X and Y, each keeping its newest SizeLimit values.
    template <KSSampleElement T> void SetXYData(const T* xdata, const T* ydata, uint32_t count);
    void SetXYData(const IKSRealBuffer& xdata, const IKSRealBuffer& ydata);
    void SetXYData(const IKSIntegerBuffer& xdata, const IKSIntegerBuffer& ydata);

    // Appends to Y; X counts on from its newest value by one per sample, the samples a limit
    // leaves out counted too, so the same stream gets the same X however it is cut into blocks
    // (from 0 after a set, a clear or on an empty channel). With gap the trace breaks before
    // the first new sample.
    template <KSSampleElement T> void AddYData(const T* data, uint32_t count, bool gap = false);
    void AddYData(const IKSRealBuffer& data, bool gap = false);
    void AddYData(const IKSIntegerBuffer& data, bool gap = false);

    // Appends to X and Y; a buffer pair is appended each by its own count.
    template <KSSampleElement T>
    void AddXYData(const T* xdata, const T* ydata, uint32_t count, bool gap = false);
    void AddXYData(const IKSRealBuffer& xdata, const IKSRealBuffer& ydata, bool gap = false);
    void AddXYData(const IKSIntegerBuffer& xdata, const IKSIntegerBuffer& ydata, bool gap = false);

    // One sample each; AddYPoint counts X on as AddYData does.
    void AddYPoint(double y, bool gap = false);
    void AddXYPoint(double x, double y, bool gap = false);

    // Empties X, Y and the gap list; the draw set keeps its samples until the next refresh.
    void Clear();

    // The data set. A copy-out writes X's (or Y's) count, X never more than GetSize, and
    // returns how many values it wrote; dest must hold GetSize values.
    uint32_t GetSize() const;
    uint32_t GetXData(double* dest) const;
    uint32_t GetYData(double* dest) const;
    uint32_t GetXYData(double* xdest, double* ydest) const;

    // The draw set, as taken at the last refresh; the same rules over GetDrawSize.
    uint32_t GetDrawSize() const;
    uint32_t GetDrawXData(double* dest) const;
    uint32_t GetDrawYData(double* dest) const;
    uint32_t GetDrawXYData(double* xdest, double* ydest) const;
    // One value of draw X or draw Y; an index outside the draw set throws ERangeError.
    double GetDrawSampleX(int32_t index) const;
    double GetDrawSampleY(int32_t index) const;

    // Statistics of the data set's samples whose X lies between x0 and x1 (either order, both ends
    // included; NaN in either gives none), in the channel's X units: the index for Y-only data,
    // else the X given. Found by arithmetic on an index ramp, by binary search on sorted X, and by
    // testing every X otherwise. NaN and infinities as KSSpanStatistics.h says; gaps change nothing.
    TKSSpanStatistics GetSpanStatistics(double x0, double x1) const;

    // Under the data lock: calls read with the data set read in place (without its gaps).
    void ReadDataSet(const std::function<void(const TKSPlotData& data)>& read) const;

    IKSChannelDataSnapshot GetDataSnapshot() const;
    IKSChannelDataSnapshot GetDrawDataSnapshot() const;

    // 0 until a rate is set: the channel names none.
    double GetSampleRate() const;
    // Stores the rate; the X axis drops what it derived from the old one. X is not changed. A
    // rate that is no rate (0, negative, NaN, infinite) throws std::invalid_argument and
    // changes nothing.
    void SetSampleRate(double value);

private:
    template <class E> void SetXY(const E* xdata, uint32_t xcount, const E* ydata, uint32_t ycount);
    template <class E> void AddXY(const E* xdata, uint32_t xcount, const E* ydata, uint32_t ycount, bool gap);
    // Runs a write inside the data lock with the current SizeLimit, then marks the data changed.
    template <class Action> void Write(Action action);
    bool ContinueX(uint32_t skipped, uint32_t added, uint32_t limit);
    void AppendPointY(double y, bool gap, uint32_t limit);

    TKSChannelStore& Channel;
};
