#pragma once
// A writer thread's safe hold on a channel's data. GetData() is a plain pointer that dies with its
// channel, and a thread of the user's cannot learn when the UI thread deletes the channel; a
// handle can: it outlives the channel, and once the channel is gone its calls do nothing and
// answer false.
//
//     TKSChannelDataHandle data = channel->GetDataHandle();     // on the UI thread
//     std::thread writer([data] {
//         while (data.Use([&](TKSChannelData& d) { d.AddYData(samples, n); }))
//             ...;                                                // false: the channel is gone
//     });
//
// Thread contract: any thread. A channel is not deleted while a Use of it runs (its deletion waits
// for the call to end), so the action must not wait for the UI thread nor use the same handle
// again; it may take the channel's locks as every write does.

#include <functional>
#include <memory>
#include <shared_mutex>

class TKSChannelData;

// A hold on a channel's data that any thread may keep past the channel's life (see above).
class TKSChannelDataHandle {
public:
    // What the channel and its handles share: the data while the channel lives.
    struct TLink {
        std::shared_mutex Mutex;
        TKSChannelData* Data = nullptr;
    };

    // A handle of no channel: every Use answers false.
    TKSChannelDataHandle() = default;
    explicit TKSChannelDataHandle(std::shared_ptr<TLink> link) : Link(std::move(link)) {}

    // Runs action with the channel's data and answers true; false, without running it, once the
    // channel is deleted.
    bool Use(const std::function<void(TKSChannelData& data)>& action) const {
        if (!Link)
            return false;
        std::shared_lock hold(Link->Mutex);
        if (!Link->Data)
            return false;
        action(*Link->Data);
        return true;
    }
    // Whether the channel still lives (it may be deleted right after the answer).
    bool IsAlive() const {
        if (!Link)
            return false;
        std::shared_lock hold(Link->Mutex);
        return Link->Data != nullptr;
    }

private:
    std::shared_ptr<TLink> Link;
};
