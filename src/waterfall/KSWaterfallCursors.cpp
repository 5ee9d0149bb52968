#include "KSWaterfallCursors.h"

namespace ks::detail {
namespace {

// The rate the output pins announce: one buffer per cursor update.
constexpr double OutputRate = 1.0;

// A source that has started its stream, so every sink that connects is told its rate.
std::unique_ptr<TKSPWRealSourcePin> MakeOutputPin(TDKPersistent* owner) {
    auto pin = std::make_unique<TKSPWRealSourcePin>(owner);
    pin->SubmitStart(std::make_shared<TPWStartRateOperation>(OutputRate));
    return pin;
}

// Looks up only for a pin someone listens to.
void Send(TKSPWRealSourcePin& pin, const TKSWaterfallBufferLookup& lookup, double value) {
    if (!pin.IsConnected())
        return;
    IKSRealBuffer buffer = lookup ? lookup(value) : nullptr;
    pin.SubmitBuffer(buffer ? buffer : std::make_shared<TKSRealBuffer>());
}

} // namespace
} // namespace ks::detail

using namespace ks::detail;

TKSWaterfallCursor::TKSWaterfallCursor(TDKCollection& collection)
    : TKSBasicWaterfallCursor(collection), XOutputPin(MakeOutputPin(this)), YOutputPin(MakeOutputPin(this)) {}

// The pins go first: destroying one ends its connections and waits for deliveries under way,
// while the cursor they belong to is still whole.
TKSWaterfallCursor::~TKSWaterfallCursor() {
    XOutputPin.reset();
    YOutputPin.reset();
}

void TKSWaterfallCursor::SendData(const TKSWaterfallBufferLookup& bufferAtX,
                                  const TKSWaterfallBufferLookup& bufferAtY) {
    const TKSRealPoint position = GetPosition()->GetPoint();
    if (HasVertical())
        Send(*XOutputPin, bufferAtX, position.X);
    if (HasHorizontal())
        Send(*YOutputPin, bufferAtY, position.Y);
}

void TKSWaterfallCursors::UpdateCursorsData(const TKSWaterfallBufferLookup& bufferAtX,
                                            const TKSWaterfallBufferLookup& bufferAtY) {
    for (int32_t i = 0; i < GetCount(); ++i)
        if (TKSWaterfallCursor* cursor = GetItem(i); cursor->GetVisible())
            cursor->SendData(bufferAtX, bufferAtY);
}

std::unique_ptr<TDKCollectionItem> TKSWaterfallCursors::CreateItem() {
    return std::make_unique<TKSWaterfallCursor>(*this);
}

// ---------------------------------------------------------------------------------------------
// Published properties

const TDKClassProperties& TKSBasicWaterfallCursor::Properties() {
    static const TDKClassProperties table =
        TDKPropertiesOf<TKSBasicWaterfallCursor, TKSDisplayCursor>("TKSBasicWaterfallCursor");
    return table;
}

const TDKClassProperties& TKSWaterfallCursor::Properties() {
    static const TDKClassProperties table =
        TDKPropertiesOf<TKSWaterfallCursor, TKSBasicWaterfallCursor>("TKSWaterfallCursor");
    return table;
}
