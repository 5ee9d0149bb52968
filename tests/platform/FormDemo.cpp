/*
 * Defines a demo object model for form reading and writing. A scope owns a title with a font, a
 * channel highlight, a collection of channels that each own a pen, and a tree of nodes. Each class
 * builds its property table once, in a function-local static, from typed getters, setters and
 * defaults, and nests sub-objects and collections through Object and Collection entries. Channels
 * hold axis indexes read from a form as pending values and apply them in Loaded, which also logs
 * to the owning scope. CheckFormInput reads arbitrary text into a prepared scope and aborts if a
 * refused read changed it or an accepted one fails to round-trip.
 */
#include "FormDemo.h"

#include "DKForm.h"

#include <array>
#include <cstdio>
#include <cstdlib>

// Follows owner links up to the first TDemoScope and appends to its log, doing nothing if none is
// found. The const_cast is needed because the walk only holds const pointers.
void DemoLogLoaded(const TDKPersistent* object, const std::string& what) {
    for (const TDKPersistent* p = object; p; p = p->GetOwner())
        if (auto* scope = dynamic_cast<const TDemoScope*>(p))
            return const_cast<TDemoScope*>(scope)->LoadedLog.push_back(what);
}

TDemoPen::TDemoPen(TDKPersistent* owner) : TDKPersistentNotify(owner) {
    InitDefaults();
}

const TDKClassProperties& TDemoPen::Properties() {
    // The Color default is a getter, so each pen can have its own default. Dash names are listed
    // in enum order.
    static const TDKClassProperties table =
        TDKPropertiesOf<TDemoPen, TDKPersistentNotify>("TDemoPen")
            .Color("Color", &TDemoPen::GetColor, &TDemoPen::SetColor, &TDemoPen::GetDefaultColor)
            .Int32("Width", &TDemoPen::GetWidth, &TDemoPen::SetWidth, 1)
            .Enum("Dash", &TDemoPen::GetDash, &TDemoPen::SetDash, ddSolid, {"ddSolid", "ddDash", "ddDot"});
    return table;
}

// Setting the current color as well starts the pen at its own default.
void TDemoPen::SetDefaultColor(TAlphaColor value) {
    DefaultColor = value;
    SetColor(value);
}

TDemoFont::TDemoFont(TDKPersistent* owner) : TDKPersistentNotify(owner) {
    InitDefaults();
}

const TDKClassProperties& TDemoFont::Properties() {
    static const TDKClassProperties table =
        TDKPropertiesOf<TDemoFont, TDKPersistentNotify>("TDemoFont")
            .String("Family", &TDemoFont::GetFamily, &TDemoFont::SetFamily, "Arial")
            .Double("Size", &TDemoFont::GetSize, &TDemoFont::SetSize, 8.0)
            .Set("Style", &TDemoFont::GetStyle, &TDemoFont::SetStyle, 0u,
                 {"dfsBold", "dfsItalic", "dfsUnderline"});
    return table;
}

TDemoTitle::TDemoTitle(TDKPersistent* owner)
    : TDKPersistentNotify(owner), Font(std::make_unique<TDemoFont>(this)) {
    InitDefaults();
}

const TDKClassProperties& TDemoTitle::Properties() {
    static const TDKClassProperties table =
        TDKPropertiesOf<TDemoTitle, TDKPersistentNotify>("TDemoTitle")
            .String("Text", &TDemoTitle::GetText, &TDemoTitle::SetText, &TDemoTitle::GetDefaultText)
            .Bool("Visible", &TDemoTitle::GetVisible, &TDemoTitle::SetVisible, true)
            .Object("Font", &TDemoTitle::GetFont);
    return table;
}

// Sets both the default and the current text, so a title still showing its default matches it.
void TDemoTitle::SetTextDefault(const std::string& value) {
    DefaultText = value;
    SetText(value);
}

TDemoHighlight::TDemoHighlight(TDKPersistent* owner) : TDKPersistentNotify(owner) {
    InitDefaults();
}

const TDKClassProperties& TDemoHighlight::Properties() {
    static const TDKClassProperties table =
        TDKPropertiesOf<TDemoHighlight, TDKPersistentNotify>("TDemoHighlight")
            .Bool("FromMouse", &TDemoHighlight::GetFromMouse, &TDemoHighlight::SetFromMouse, true)
            .Color("Color", &TDemoHighlight::GetColor, &TDemoHighlight::SetColor, 0xFF00FF00u);
    return table;
}

TDemoChannelHighlight::TDemoChannelHighlight(TDKPersistent* owner) : TDemoHighlight(owner) {
    InitDefaults();
}

const TDKClassProperties& TDemoChannelHighlight::Properties() {
    static const TDKClassProperties table =
        TDKPropertiesOf<TDemoChannelHighlight, TDemoHighlight>("TDemoChannelHighlight")
            .Default("FromMouse", false);
    return table;
}

namespace {
constexpr std::array<TAlphaColor, 3> DemoPalette{0xFFFF0000, 0xFF00FF00, 0xFF0000FF};
}

TDemoChannel::TDemoChannel(TDKCollection& collection)
    : TDKNamedCollectionItem(collection), Pen(std::make_unique<TDemoPen>(this)) {
    // The default pen color cycles through the palette by the collection's count, so a count of 4
    // picks entry 4 % 3 = 1.
    Pen->SetDefaultColor(DemoPalette[static_cast<size_t>(collection.GetCount()) % DemoPalette.size()]);
    InitDefaults();
}

const TDKClassProperties& TDemoChannel::Properties() {
    static const TDKClassProperties table =
        TDKPropertiesOf<TDemoChannel, TDKNamedCollectionItem>("TDemoChannel")
            .Object("Pen", &TDemoChannel::GetPen)
            .Bool("Visible", &TDemoChannel::GetVisible, &TDemoChannel::SetVisible, true)
            .Double("Ratio", &TDemoChannel::GetRatio, &TDemoChannel::SetRatio, 0.5)
            .Cursor("Cursor", &TDemoChannel::GetCursor, &TDemoChannel::SetCursor, 0)
            .DefineIntegers("AxisIndex_", &TDemoChannel::ReadAxisIndex, &TDemoChannel::WriteAxisIndex);
    return table;
}

void TDemoChannel::InitDefaults() {
    TDKNamedCollectionItem::InitDefaults();
    YAxisIndex = XAxisIndex = 0;
    // -1 marks a pending index that nothing has set.
    PendingY = PendingX = -1;
}

int32_t TDemoChannel::AxisCount() const {
    // Assumes the channel collection's owner is a TDemoScope, since the cast is unchecked.
    return static_cast<const TDemoScope*>(GetCollection()->GetOwner())->GetAxisCount();
}

void TDemoChannel::SetAxisIndex(int32_t y, int32_t x) {
    // Each index is accepted only inside 0 to AxisCount-1, otherwise the old value stays. With
    // AxisCount 1 only 0 is taken, and a pending -1 never changes anything.
    if (y >= 0 && y < AxisCount())
        YAxisIndex = y;
    if (x >= 0 && x < AxisCount())
        XAxisIndex = x;
}

// Values are held as pending so that the range check runs in Loaded, not while the form is being
// read. A missing first or second element leaves -1.
void TDemoChannel::ReadAxisIndex(const std::vector<int32_t>& list) {
    PendingY = list.empty() ? -1 : list[0];
    PendingX = list.size() < 2 ? -1 : list[1];
}

std::optional<std::vector<int32_t>> TDemoChannel::WriteAxisIndex() const {
    // Nothing is written when both indexes are 0, for example {0,0}. {2,0} is written as [2, 0].
    if (YAxisIndex == 0 && XAxisIndex == 0)
        return std::nullopt;
    return std::vector<int32_t>{YAxisIndex, XAxisIndex};
}

void TDemoChannel::Loaded() {
    SetAxisIndex(PendingY, PendingX);
    // Clears the pending values so that a later Loaded without a fresh read applies nothing.
    PendingY = PendingX = -1;
    DemoLogLoaded(this, "Channel " + GetName());
}

TDemoNode::TDemoNode(TDKCollection& collection)
    : TDKCollectionItem(collection), Children(std::make_unique<TDemoNodes>(this)) {
    InitDefaults();
}

TDemoNode::~TDemoNode() = default;

const TDKClassProperties& TDemoNode::Properties() {
    static const TDKClassProperties table =
        TDKPropertiesOf<TDemoNode, TDKCollectionItem>("TDemoNode")
            .Int32("Value", &TDemoNode::GetValue, &TDemoNode::SetValue, 0)
            .StoredWhen([](const TDemoNode&) { return true; }) // a tree reads better with every value shown
            .Collection("Children", &TDemoNode::GetChildren);
    return table;
}

TDemoScope::TDemoScope()
    : Title(std::make_unique<TDemoTitle>(this)), Highlight(std::make_unique<TDemoChannelHighlight>(this)),
      Channels(std::make_unique<TDemoChannels>(this)), Tree(std::make_unique<TDemoNodes>(this)) {
    // Set before InitDefaults so that the title starts with "Scope" as its per-instance default.
    Title->SetTextDefault("Scope");
    InitDefaults();
}

const TDKClassProperties& TDemoScope::Properties() {
    static const TDKClassProperties table =
        TDKPropertiesOf<TDemoScope, TDKPersistentNotify>("TDemoScope")
            .String("Caption", &TDemoScope::GetCaption, &TDemoScope::SetCaption, "")
            .Enum("Mode", &TDemoScope::GetMode, &TDemoScope::SetMode, dmNormal,
                  {"dmNormal", "dmFast", "dmExact"})
            .Set("Options", &TDemoScope::GetOptions, &TDemoScope::SetOptions, 0b11u,
                 {"doGrid", "doLegend", "doToolBar"})
            .Int32("AxisCount", &TDemoScope::GetAxisCount, &TDemoScope::SetAxisCount, 1)
            .UInt32("Interval", &TDemoScope::GetInterval, &TDemoScope::SetInterval, 100u)
            .Double("Min", &TDemoScope::GetMin, &TDemoScope::SetMin, 0.0)
            .Double("Max", &TDemoScope::GetMax, &TDemoScope::SetMax, 1000.0)
            .Object("Title", &TDemoScope::GetTitle)
            .Object("Highlight", &TDemoScope::GetHighlight)
            .Collection("Channels", &TDemoScope::GetChannels)
            .Collection("Tree", &TDemoScope::GetTree)
            .DefineReals("MinMax", &TDemoScope::ReadMinMax);
    return table;
}

// An empty list changes nothing, and a single value sets only Min.
void TDemoScope::ReadMinMax(const std::vector<double>& list) {
    if (!list.empty())
        SetMin(list[0]);
    if (list.size() > 1)
        SetMax(list[1]);
}

namespace {

// Prints the reason and the offending input to stderr, then aborts so that the caller sees a crash
// on that input.
[[noreturn]] void OracleFailure(const char* what, std::string_view text) {
    std::fprintf(stderr, "Form oracle: %s\n--- input ---\n%.*s\n", what, static_cast<int>(text.size()),
                 text.data());
    std::abort();
}

// A scope that is not at its defaults, so that a refused form visibly changing it is caught.
void Prepare(TDemoScope& scope) {
    scope.SetCaption("prepared");
    scope.GetChannels()->Add()->SetName("Kept");
    scope.GetTitle()->GetFont()->SetSize(12);
}

} // namespace

void CheckFormInput(std::string_view text) {
    TDemoScope scope;
    Prepare(scope);
    // A snapshot taken before reading, to prove that a refused form leaves the target unchanged.
    const std::string before = DKWriteForm(scope, "Scope1");
    try {
        DKReadForm(text, scope);
    } catch (const EFormError&) {
        if (DKWriteForm(scope, "Scope1") != before)
            OracleFailure("a refused form changed the target", text);
        return;
    }
    const std::string written = DKWriteForm(scope, "Scope1");
    // A fresh scope, so that the second read depends only on the written text and not on the
    // prepared state.
    TDemoScope again;
    try {
        DKReadForm(written, again);
    } catch (const EFormError& e) {
        OracleFailure(e.what(), written);
    }
    // Writing, reading and writing again must give identical text, otherwise some property does
    // not survive the round trip.
    if (DKWriteForm(again, "Scope1") != written)
        OracleFailure("write, read, write differs", text);
}
