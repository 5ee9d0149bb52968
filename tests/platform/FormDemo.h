#pragma once
// A small demonstration hierarchy for the property tables and the form format: a scope-like root with
// nested objects, an enumeration, a set, a redeclared default, changeable defaults, a collection of
// named items with a defined property resolved in Loaded, an older-layout defined property, and a
// recursive collection for nesting limits. Shared by the form tests and the form reader's fuzzer.
// Thread contract: UI thread only.

#include "DKCollection.h"
#include "DKProperties.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

enum TDemoDash { ddSolid, ddDash, ddDot };
enum TDemoMode { dmNormal, dmFast, dmExact };
enum TDemoFontStyle : uint32_t { dfsBold = 1, dfsItalic = 2, dfsUnderline = 4 };

// Appends "what" to the Loaded log of the scope that owns the object.
void DemoLogLoaded(const TDKPersistent* object, const std::string& what);

// A pen whose default colour its owner sets at creation.
class TDemoPen : public TDKPersistentNotify {
public:
    explicit TDemoPen(TDKPersistent* owner);
    static const TDKClassProperties& Properties();
    const TDKClassProperties& GetProperties() const override { return Properties(); }

    TAlphaColor GetColor() const { return Color; }
    void SetColor(TAlphaColor value) { GetSetter().Setter(Color, value, ChangeAction()); }
    TAlphaColor GetDefaultColor() const { return DefaultColor; }
    void SetDefaultColor(TAlphaColor value);
    int32_t GetWidth() const { return Width; }
    void SetWidth(int32_t value) { GetSetter().SetterMinMax(Width, value, 1, 100, ChangeAction()); }
    TDemoDash GetDash() const { return Dash; }
    void SetDash(TDemoDash value) { GetSetter().Setter(Dash, value, ChangeAction()); }

private:
    TAlphaColor Color = 0;
    TAlphaColor DefaultColor = 0xFFFFFFFF;
    int32_t Width = 0;
    TDemoDash Dash = ddDot;
};

class TDemoFont : public TDKPersistentNotify {
public:
    explicit TDemoFont(TDKPersistent* owner);
    static const TDKClassProperties& Properties();
    const TDKClassProperties& GetProperties() const override { return Properties(); }

    const std::string& GetFamily() const { return Family; }
    void SetFamily(const std::string& value) { GetSetter().Setter(Family, value, ChangeAction()); }
    double GetSize() const { return Size; }
    void SetSize(double value) { GetSetter().Setter(Size, value, ChangeAction()); }
    uint32_t GetStyle() const { return Style; }
    void SetStyle(uint32_t value) { GetSetter().Setter(Style, value, ChangeAction()); }

private:
    std::string Family;
    double Size = 0;
    uint32_t Style = 0;
};

// A title whose text is stored only when it differs from the default text its owner gives it.
class TDemoTitle : public TDKPersistentNotify {
public:
    explicit TDemoTitle(TDKPersistent* owner);
    static const TDKClassProperties& Properties();
    const TDKClassProperties& GetProperties() const override { return Properties(); }

    const std::string& GetText() const { return Text; }
    void SetText(const std::string& value) { GetSetter().Setter(Text, value, ChangeAction()); }
    const std::string& GetDefaultText() const { return DefaultText; }
    void SetTextDefault(const std::string& value);
    bool GetVisible() const { return Visible; }
    void SetVisible(bool value) { GetSetter().Setter(Visible, value, ChangeAction()); }
    TDemoFont* GetFont() const { return Font.get(); }
    void Loaded() override { DemoLogLoaded(this, "Title"); }

private:
    std::string Text;
    std::string DefaultText;
    bool Visible = false;
    std::unique_ptr<TDemoFont> Font;
};

class TDemoHighlight : public TDKPersistentNotify {
public:
    explicit TDemoHighlight(TDKPersistent* owner);
    static const TDKClassProperties& Properties();
    const TDKClassProperties& GetProperties() const override { return Properties(); }

    bool GetFromMouse() const { return FromMouse; }
    void SetFromMouse(bool value) { GetSetter().Setter(FromMouse, value, ChangeAction()); }
    TAlphaColor GetColor() const { return Color; }
    void SetColor(TAlphaColor value) { GetSetter().Setter(Color, value, ChangeAction()); }

private:
    bool FromMouse = false;
    TAlphaColor Color = 0;
};

// The same settings with FromMouse off by default.
class TDemoChannelHighlight : public TDemoHighlight {
public:
    explicit TDemoChannelHighlight(TDKPersistent* owner);
    static const TDKClassProperties& Properties();
    const TDKClassProperties& GetProperties() const override { return Properties(); }
};

// A named item bound to an axis by index; the index is stored as the defined property AxisIndex_
// and may name an axis that exists only once the whole form is read.
class TDemoChannel : public TDKNamedCollectionItem {
public:
    explicit TDemoChannel(TDKCollection& collection);
    static const TDKClassProperties& Properties();
    const TDKClassProperties& GetProperties() const override { return Properties(); }

    TDemoPen* GetPen() const { return Pen.get(); }
    bool GetVisible() const { return Visible; }
    void SetVisible(bool value) { GetSetter().Setter(Visible, value, ChangeAction()); }
    double GetRatio() const { return Ratio; }
    void SetRatio(double value) { GetSetter().Setter(Ratio, value, ChangeAction()); }
    TCursor GetCursor() const { return Cursor; }
    void SetCursor(TCursor value) { GetSetter().Setter(Cursor, value, ChangeAction()); }
    int32_t GetYAxisIndex() const { return YAxisIndex; }
    int32_t GetXAxisIndex() const { return XAxisIndex; }
    // Ignores indices that name no axis of the scope.
    void SetAxisIndex(int32_t y, int32_t x);

    void InitDefaults() override;
    void Loaded() override;

private:
    void ReadAxisIndex(const std::vector<int32_t>& list);
    std::optional<std::vector<int32_t>> WriteAxisIndex() const;
    int32_t AxisCount() const;

    std::unique_ptr<TDemoPen> Pen;
    bool Visible = false;
    double Ratio = 0;
    TCursor Cursor = 0;
    int32_t YAxisIndex = 0;
    int32_t XAxisIndex = 0;
    int32_t PendingY = -1;
    int32_t PendingX = -1;
};

class TDemoChannels : public TDKTypedCollection<TDemoChannel> {
public:
    using TDKTypedCollection::TDKTypedCollection;
    void Loaded() override { DemoLogLoaded(this, "Channels"); }
};

class TDemoNodes;

// A node of a tree of any depth (for the nesting limit).
class TDemoNode : public TDKCollectionItem {
public:
    explicit TDemoNode(TDKCollection& collection);
    ~TDemoNode() override;
    static const TDKClassProperties& Properties();
    const TDKClassProperties& GetProperties() const override { return Properties(); }

    int32_t GetValue() const { return Value; }
    void SetValue(int32_t value) { GetSetter().Setter(Value, value, ChangeAction()); }
    TDemoNodes* GetChildren() const { return Children.get(); }

private:
    int32_t Value = 0;
    std::unique_ptr<TDemoNodes> Children;
};

class TDemoNodes : public TDKTypedCollection<TDemoNode> {
public:
    using TDKTypedCollection::TDKTypedCollection;
};

class TDemoScope : public TDKPersistentNotify {
public:
    TDemoScope();
    static const TDKClassProperties& Properties();
    const TDKClassProperties& GetProperties() const override { return Properties(); }

    const std::string& GetCaption() const { return Caption; }
    void SetCaption(const std::string& value) { GetSetter().Setter(Caption, value, ChangeAction()); }
    TDemoMode GetMode() const { return Mode; }
    void SetMode(TDemoMode value) { GetSetter().Setter(Mode, value, ChangeAction()); }
    uint32_t GetOptions() const { return Options; }
    void SetOptions(uint32_t value) { GetSetter().Setter(Options, value, ChangeAction()); }
    int32_t GetAxisCount() const { return AxisCount; }
    void SetAxisCount(int32_t value) { GetSetter().SetterMinMax(AxisCount, value, 1, 16, ChangeAction()); }
    uint32_t GetInterval() const { return Interval; }
    void SetInterval(uint32_t value) { GetSetter().Setter(Interval, value, ChangeAction()); }
    double GetMin() const { return Min; }
    void SetMin(double value) { GetSetter().Setter(Min, value, ChangeAction()); }
    double GetMax() const { return Max; }
    void SetMax(double value) { GetSetter().Setter(Max, value, ChangeAction()); }
    TDemoTitle* GetTitle() const { return Title.get(); }
    TDemoChannelHighlight* GetHighlight() const { return Highlight.get(); }
    TDemoChannels* GetChannels() const { return Channels.get(); }
    TDemoNodes* GetTree() const { return Tree.get(); }

    void Loaded() override { LoadedLog.push_back("Scope"); }
    std::vector<std::string> LoadedLog;

private:
    // Older layout, read only: Min, then Max.
    void ReadMinMax(const std::vector<double>& list);

    std::string Caption;
    TDemoMode Mode = dmExact;
    uint32_t Options = 0;
    int32_t AxisCount = 0;
    uint32_t Interval = 0;
    double Min = 0;
    double Max = 0;
    std::unique_ptr<TDemoTitle> Title;
    std::unique_ptr<TDemoChannelHighlight> Highlight;
    std::unique_ptr<TDemoChannels> Channels;
    std::unique_ptr<TDemoNodes> Tree;
};

// The fuzzing oracle: reads the bytes as a form into a fresh scope. A form that is read must write
// back to text that reads and writes again identically; a form that is refused must leave the scope
// as it was. Any other outcome aborts.
void CheckFormInput(std::string_view text);
