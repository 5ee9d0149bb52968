/*
 * Implements the controls and helpers shared by the setup pages. The name and number edits track
 * an uncommitted change by calling EnableOK(false) and end it with EnableOK(true), through Enter,
 * Esc or leaving the name edit. The combos fire their events only outside the page's loading and
 * never for index -1. Their Fill and Load calls block signals so that they write nothing. The
 * colour and font helpers convert between Qt's types and the display's types, and the format code
 * button inserts a code into a name edit and commits it.
 */
#include "KSEditControls.h"

#include "KSDisplayPen.h"
#include "KSPropertiesForm.h"
#include "axes/KSDisplayAxis.h"

#include <QColorDialog>
#include <QFontDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QPixmap>

#include <limits>

// QColor::rgba packs the colour as 0xAARRGGBB, the layout the display colours use, so the value
// passes through unchanged.
TAlphaColor GVColorToDisplayColor(const QColor& color) {
    return color.rgba();
}

QColor GVDisplayColorToColor(TAlphaColor color) {
    return QColor::fromRgba(color);
}

// The dialog opens on the current family, point size and four style flags. The font is written
// only when the user confirms, so a cancel leaves it untouched and returns false.
bool GVSetupFont(TKSDisplayFont& font, QWidget* parent) {
    QFont current(QString::fromStdString(font.GetFamily()));
    current.setPointSizeF(font.GetSize());
    current.setBold(font.GetStyle() & fsBold);
    current.setItalic(font.GetStyle() & fsItalic);
    current.setUnderline(font.GetStyle() & fsUnderline);
    current.setStrikeOut(font.GetStyle() & fsStrikeOut);
    bool confirmed = false;
    const QFont chosen = QFontDialog::getFont(&confirmed, current, parent, "Font");
    if (!confirmed)
        return false;
    font.SetFamily(chosen.family().toStdString());
    font.SetSize(chosen.pointSizeF());
    // The style is rebuilt from these four flags alone, so any other bits in the previous style
    // are not carried over. For example, bold plus italic gives fsBold | fsItalic.
    font.SetStyle((chosen.bold() ? fsBold : 0) | (chosen.italic() ? fsItalic : 0) |
                  (chosen.underline() ? fsUnderline : 0) | (chosen.strikeOut() ? fsStrikeOut : 0));
    return true;
}

namespace {

bool IsEnter(const QKeyEvent& event) {
    return event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter;
}

// A key that types no character (arrows, Backspace, Delete, Home ...) or a control character.
bool IsControlKey(const QKeyEvent& event) {
    // Backspace yields "\b" (0x08) and arrows yield empty text, so both count as control keys and
    // pass the edits' character filter.
    return event.text().isEmpty() || event.text().front().isNull() || event.text().front() < QChar(' ');
}

// Esc ends a change: OK is the default again. While a change was pending the edit keeps the key,
// so the dialog stays open; otherwise the key goes on and closes it.
void EndChangeOnEscape(TKSPropertyPageForm& page, QKeyEvent& event) {
    // This is read before EnableOK(true), because that call makes OK the default again and would
    // hide whether a change was pending.
    const bool pending = !page.IsOKDefault();
    page.EnableOK(true);
    event.setAccepted(pending);
}

} // namespace

TKSNameEdit::TKSNameEdit(TKSPropertyPageForm& page, QWidget* parent) : QLineEdit(parent), Page(page) {
    // The IsLoading check keeps item loads from marking a change. Typing sets Changed and makes OK
    // stop being the default.
    connect(this, &QLineEdit::textChanged, this, [this] {
        if (Page.IsLoading())
            return;
        Changed = true;
        Page.EnableOK(false);
    });
}

void TKSNameEdit::Load(const std::string& name) {
    setText(QString::fromStdString(name));
    Changed = false;
}

// Enter commits, and Esc first puts the stored name back and then ends the change.
void TKSNameEdit::keyPressEvent(QKeyEvent* event) {
    if (IsEnter(*event)) {
        Commit();
        event->accept(); // the dialog must not close on it
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        Restore();
        EndChangeOnEscape(Page, *event);
        return;
    }
    QLineEdit::keyPressEvent(event);
}

// Focus passing through without an edit commits nothing, so an unchanged name is not rewritten.
void TKSNameEdit::focusOutEvent(QFocusEvent* event) {
    if (Changed)
        Commit();
    QLineEdit::focusOutEvent(event);
}

// A greyed edit or a loading page writes nothing, and the change stays pending.
void TKSNameEdit::Commit() {
    if (Page.IsLoading() || !isEnabled())
        return;
    if (OnSetName)
        OnSetName(text().toStdString());
    Changed = false;
    Page.EnableOK(true);
}

// The restored name is selected, so typing replaces it.
void TKSNameEdit::Restore() {
    if (OnGetName)
        Load(OnGetName());
    Changed = false;
    selectAll();
}

TKSNumberEdit::TKSNumberEdit(TKSPropertyPageForm& page, QWidget* parent) : QLineEdit(parent), Page(page) {
    connect(this, &QLineEdit::textChanged, this, &TKSNumberEdit::TextChanged);
}

void TKSNumberEdit::keyPressEvent(QKeyEvent* event) {
    if (IsEnter(*event)) {
        Page.EnableOK(true);
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        EndChangeOnEscape(Page, *event);
        return;
    }
    // A printable key that the edit does not accept is swallowed, for example "a" in an integer
    // edit.
    if (!IsControlKey(*event) && !Accepts(event->text().front())) {
        event->accept(); // discarded
        return;
    }
    // Only a key that Changes picks marks a pending change here: a digit for integers, Delete for
    // reals.
    if (Changes(*event))
        Page.EnableOK(false);
    QLineEdit::keyPressEvent(event);
}

// Pasting "12a3" into an integer edit leaves "123". That text is set with signals blocked, so this
// handler does not re-enter, and then Apply("123") writes 123.
void TKSNumberEdit::TextChanged(const QString& text) {
    if (Page.IsLoading())
        return;
    QString cleaned;
    for (QChar c : text)
        if (Accepts(c))
            cleaned += c;
    if (cleaned != text) {
        const QSignalBlocker quiet(this);
        setText(cleaned);
    }
    Apply(cleaned);
}

void TKSIntegerEdit::Load(int32_t value) {
    setText(QString::number(value));
}

// Only digits reach this function, so there is no sign to handle. "3000000000" exceeds 2147483647
// and is capped there, and so is a text too long for toULongLong, because ok is then false.
int32_t TKSIntegerEdit::ValueOf(const QString& digits) {
    if (digits.isEmpty())
        return 1;
    bool ok = false;
    const qulonglong value = digits.toULongLong(&ok);
    constexpr auto max = qulonglong(std::numeric_limits<int32_t>::max());
    return ok && value <= max ? int32_t(value) : int32_t(max);
}

bool TKSIntegerEdit::Changes(const QKeyEvent& event) const {
    return !event.text().isEmpty() && event.text().front().isDigit();
}

void TKSIntegerEdit::Apply(const QString& text) {
    if (OnValue)
        OnValue(ValueOf(text));
}

// Fifteen significant digits show typical values in full, for example 0.1 as "0.1".
void TKSRealEdit::Load(double value) {
    setText(QString::number(value, 'g', 15));
}

// A partly typed text such as "-" or "1e" fails to parse and gives 0.0, whereas "1.5e3" gives
// 1500.
double TKSRealEdit::ValueOf(const QString& text) {
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok ? value : 0.0;
}

bool TKSRealEdit::Accepts(QChar c) const {
    return c.isDigit() || QStringLiteral("+-.Ee").contains(c);
}

bool TKSRealEdit::Changes(const QKeyEvent& event) const {
    return event.key() == Qt::Key_Delete;
}

// Every cleaned change outside loading makes OK stop being the default, whichever key caused it.
void TKSRealEdit::Apply(const QString& text) {
    GetPage().EnableOK(false);
    if (OnValue)
        OnValue(ValueOf(text));
}

// Without auto-default, a focused colour button does not become the dialog's default, so Enter
// does not open the picker.
TKSColorButton::TKSColorButton(const QString& caption, QWidget* parent) : QPushButton(caption, parent) {
    setAutoDefault(false);
    connect(this, &QPushButton::clicked, this, &TKSColorButton::Choose);
}

// Loading only stores the colour and paints the swatch. It does not fire OnColor.
void TKSColorButton::Load(TAlphaColor color) {
    Color = color;
    QPixmap swatch(16, 16);
    swatch.fill(GVDisplayColorToColor(color));
    setIcon(swatch);
}

// A cancelled dialog returns an invalid colour, and nothing changes. The alpha picked in the
// dialog survives the conversion to the display colour.
void TKSColorButton::Choose() {
    const QColor chosen =
        QColorDialog::getColor(GVDisplayColorToColor(Color), this, "Color", QColorDialog::ShowAlphaChannel);
    if (!chosen.isValid())
        return;
    Load(GVColorToDisplayColor(chosen));
    if (OnColor)
        OnColor(Color);
}

TKSChoiceCombo::TKSChoiceCombo(TKSPropertyPageForm& page, const QStringList& captions, QWidget* parent)
    : QComboBox(parent) {
    addItems(captions);
    // The page is captured by reference, so it must outlive the combo. Index -1 comes from
    // clearing or emptying the combo.
    connect(this, &QComboBox::currentIndexChanged, this, [this, &page](int index) {
        if (!page.IsLoading() && index >= 0 && OnChoice)
            OnChoice(index);
    });
}

QString KSAxisCaption(const TKSDisplayAxis& axis, const QString& fallback) {
    const QString label = QString::fromStdString(axis.GetAxisLabelText());
    return label.isEmpty() ? fallback : label;
}

TKSAxisCombo::TKSAxisCombo(TKSPropertyPageForm& page, QWidget* parent) : QComboBox(parent), Page(page) {
    connect(this, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!Page.IsLoading() && index >= 0 && OnAxis)
            OnAxis(index);
    });
}

// Both clear() and the first addItem change the current index, and that would fire OnAxis without
// the blocker.
void TKSAxisCombo::Fill(const TKSDisplayAxisList& axes, const QString& prefix) {
    const QSignalBlocker quiet(this);
    clear();
    for (int32_t i = 0; i < axes.GetCount(); ++i)
        addItem(KSAxisCaption(*axes.GetItem(i), QString("%1 %2").arg(prefix).arg(i)));
}

// The blocker keeps selecting the loaded index from writing, even outside the page's loading.
void TKSAxisCombo::Load(int32_t index) {
    const QSignalBlocker quiet(this);
    setCurrentIndex(index);
}

std::vector<TKSFormatCode> KSCommonFormatCodes() {
    return {{"X Axis", "%X"}, {"Y Axis", "%Y"}, {"Default", "%D"}, {"%", "%%"}};
}

// With InstantPopup, a click opens the menu at once instead of needing a held press.
TKSFormatCodeButton::TKSFormatCodeButton(TKSNameEdit& edit, const std::vector<TKSFormatCode>& codes,
                                         QWidget* parent)
    : QToolButton(parent) {
    setText("...");
    setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(this);
    for (const TKSFormatCode& code : codes)
        connect(menu->addAction(code.Caption), &QAction::triggered, &edit, [&edit, text = code.Code] {
            edit.insert(text); // replaces the selection
            // The whole text is written at once, unless the page is loading or the edit is greyed.
            edit.Commit();
        });
    setMenu(menu);
}
