#pragma once
// The sample storage of a scope channel (the data set writers change and the draw set painting
// reads) and the TKSChannelData through which samples are written and read. A TKSScopeChannel is
// one; on its own (tests, benchmarks) it works with a standalone host.
// Thread contract: data-set operations run on any thread under the data lock; draw-set operations
// under the draw lock; PopulateDrawBuffers, the only one holding both, runs on the UI thread.
// Lock order: display lock (read token), then data lock, then draw lock.

#include "KSBuffers.h"
#include "KSChannelDataHandle.h"
#include "KSChannelHost.h"
#include "KSData.h"
#include "KSPlotStages.h"
#include "KSSampleSequence.h"
#include "PWCriticalSection.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

class TKSChannelData;

class TKSChannelStore {
public:
    // Without a host the channel stands alone: no size limit and nobody to notify.
    explicit TKSChannelStore(IKSChannelHost* host = nullptr);
    ~TKSChannelStore();
    TKSChannelStore(const TKSChannelStore&) = delete;
    TKSChannelStore& operator=(const TKSChannelStore&) = delete;

    // The data object; it dies with the store. A writer thread that may outlive the channel
    // writes through GetDataHandle instead.
    TKSChannelData* GetData() const { return Data.get(); }
    // A handle to the data that outlives the store and does nothing once the store is gone.
    TKSChannelDataHandle GetDataHandle() const;

    // Gap list of the data set: a gap at index i breaks the trace between samples i - 1 and i.
    void AddGapAt(int32_t index);
    void ShiftGaps(uint32_t count);
    IKSIntegerBuffer GetGaps() const;
    // How many samples have left the front of the data set (size limit, scrolling) since the
    // channel was made: what keeps a sample position on its sample. The draw set's as it was taken.
    uint64_t GetScrolledOut() const;
    uint64_t GetDrawScrolledOut() const;
    // True while X of the data set is the evenly spaced ascending index ramp.
    bool GetRamp() const;
    // Set by every write, cleared when the draw set is taken.
    bool GetDataChanged() const { return DataChanged.load(std::memory_order_acquire); }
    // Cuts X and Y to the host's SizeLimit, keeping the newest samples.
    void ApplySizeLimit();

    // A pin buffer as the new Y (real, integer or block buffer; other kinds add nothing): with a
    // size limit above its count it is appended (the trace scrolls), else it replaces Y, keeping
    // its newest SizeLimit values. X becomes the index ramp.
    void AddBuffer(const IKSData& buffer);
    // A pair of pin buffers as X and Y, over the smaller count: appended under a size limit,
    // else they replace X and Y.
    void AddBuffers(const IKSData& xbuffer, const IKSData& ybuffer);

    // Takes the source's data set and draw set (and sample rate); the draw set counts as renewed.
    void AssignSamples(const TKSChannelStore& source);

    // Takes a new draw set from the data set.
    void PopulateDrawBuffers();
    // Minimum, maximum and count of draw X (0, 0 and 0 when empty).
    void GetMinMaxSize(double& min, double& max, uint32_t& size) const;
    // The ramp flag as it was when the draw set was taken.
    bool GetDrawRamp() const;
    IKSIntegerBuffer GetDrawGaps() const;
    bool GetDrawSetRenewed() const;
    void ClearDrawSetRenewed();
    // The smallest and largest finite draw Y over samples first .. last (clamped to the draw
    // set); false when there is none.
    bool GetDrawYMinMax(int64_t first, int64_t last, double& min, double& max) const;
    // Under the draw lock: calls plot with the draw set read in place and whether it was renewed
    // since the last plot; afterwards the draw set counts as plotted.
    void PlotDrawSet(const std::function<void(const TKSPlotData& data, bool renewed)>& plot);
    // Under the draw lock: calls read with the draw set read in place; the plot state is untouched.
    void ReadDrawSet(const std::function<void(const TKSPlotData& data)>& read) const;

protected:
    // Ends the data handles: waits for their calls under way, later calls do nothing. An owner
    // whose host callbacks use the owner calls it first in its destructor.
    void CloseDataHandles();

private:
    friend class TKSChannelData;

    // Unlocked parts; callers hold the data lock.
    void AppendGap(int32_t index);
    // count samples left the front of the data set: gaps and scroll count follow.
    void LeftFront(uint32_t count);
    IKSIntegerBuffer CopyGaps() const;
    void MarkDataChanged();

    // Unlocked draw-set parts; callers hold the draw lock.
    uint32_t DrawXCount() const { return DrawXRamp ? DrawXRampCount : DrawX.GetCount(); }
    double DrawXItem(uint32_t index) const;
    void CopyDrawX(double* dest, uint32_t count) const;
    void TakeDrawX(TKSSampleSequence& x);
    TKSPlotData DrawData() const;

    std::unique_ptr<IKSChannelHost> OwnHost;
    IKSChannelHost& Host;
    std::unique_ptr<TKSChannelData> Data;
    const std::shared_ptr<TKSChannelDataHandle::TLink> DataLink =
        std::make_shared<TKSChannelDataHandle::TLink>();

    // The data set, guarded by DataLock.
    mutable TPWCriticalSection DataLock;
    TKSSampleSequence X{true};
    TKSSampleSequence Y;
    // Gaps are held as positions counted from the first sample ever kept, so dropping samples
    // from the front only moves GapBase and pops what fell off (no pass over the whole list).
    std::deque<int64_t> Gaps;
    int64_t GapBase = 0;
    uint64_t ScrolledOut = 0;
    bool Ramp = false;
    double SampleRate = 0.0;
    std::atomic<bool> DataChanged = false;

    // The draw set, guarded by DrawLock: the data set's full chunks, shared, and copies of its
    // partly filled last chunks. A ramp draw X is held as its start and count alone.
    mutable TPWCriticalSection DrawLock;
    TKSSampleSet DrawX;
    bool DrawXRamp = true;
    bool DrawXSorted = true;
    double DrawXRampStart = 0.0;
    uint32_t DrawXRampCount = 0;
    TKSSampleSet DrawY;
    IKSIntegerBuffer DrawGaps;
    bool DrawRamp = false;
    uint64_t DrawScrolledOut = 0;
    bool DrawSetRenewed = false;
};
