// The waterfall component: buffers through Data and the input pin, the picture in the data view,
// hold, errors and forms.
#include "DKCanvas.h"
#include "DKForm.h"
#include "KSPWStreamPins.h"
#include "KSWaterfall.h"
#include "leveldisplay/KSLevelColors.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

// A source pin that offers real, integer and matrix data; Data sends a buffer as a real stream.
class TSource : public TPWBasicPin {
public:
    TSource() : TPWBasicPin(nullptr, pkSource) {
        for (TPWDataType type : {dtReal, dtInteger, dtMatrix})
            AddType(type, {});
    }
    // Detaches from the connected input before the pin goes away.
    ~TSource() override { Detach(); }
    int32_t Data(IKSData data) { return Send(dtReal, TPWSuppliedBufferOperation(std::move(data))); }
};

// A size of 0 gives an empty buffer, which the bad-input test relies on.
IKSRealBuffer Constant(double value, uint32_t size = 8) {
    auto buffer = std::make_shared<TKSRealBuffer>(size);
    std::fill(buffer->GetWrite(), buffer->GetWrite() + size, value);
    return buffer;
}

struct TTestWaterfall {
    TTestWaterfall() {
        // The bounds match the 400 × 300 bitmap in Render. Four samples on the x axis make a
        // history of four lines, since the history follows Samples.
        Waterfall.SetBounds(0, 0, 400, 300);
        Waterfall.GetXAxis()->SetSamples(4);
    }
    QImage Render() {
        // Refreshing first draws any buffers that arrived since the last paint.
        Waterfall.RefreshView();
        QImage image = DKMakeBitmap(400, 300);
        Waterfall.CopyToBitmap(image);
        return image;
    }
    // The colour in the middle of buffer line `buffer` (of `lines`, oldest at the left).
    static QRgb At(const QImage& image, const TRect& view, int buffer, int lines = 4) {
        const int x = view.Left + (buffer * (view.Width() - 1)) / (lines - 1);
        return image.pixel(std::clamp(x, view.Left + 1, view.Right - 2), (view.Top + view.Bottom) / 2);
    }
    TRect View() const { return Waterfall.GetDataViewRect(); }

    TKSWaterfall Waterfall;
};

} // namespace

// Three buffers of 0, 50 and 100 in a history of four: coloured over the running range, oldest at
// the left; the fourth line is the background.
TEST(Waterfall, BuffersBecomeColumnsOfColour) {
    TTestWaterfall w;
    // The background, which fills lines that hold no buffer.
    w.Waterfall.SetColor(0xFF203040u);
    for (double value : {0.0, 50.0, 100.0}) {
        std::vector<double> samples(8, value);
        // Goes through Data with a raw array of eight samples per buffer.
        w.Waterfall.GetData()->AddData(samples.data(), uint32_t(samples.size()));
    }
    const QImage image = w.Render();
    const TRect view = w.View();
    ASSERT_FALSE(view.IsEmpty());
    EXPECT_EQ(w.Waterfall.GetBuffersCount(), 3);
    // The running range is 0 ... 100, so each colour is the value above the minimum over a range
    // of 100.
    EXPECT_EQ(TTestWaterfall::At(image, view, 0), KSDefaultPaletteColor(0.0, 100.0));
    EXPECT_EQ(TTestWaterfall::At(image, view, 1), KSDefaultPaletteColor(50.0, 100.0));
    EXPECT_EQ(TTestWaterfall::At(image, view, 2), KSDefaultPaletteColor(100.0, 100.0));
    EXPECT_EQ(TTestWaterfall::At(image, view, 3), 0xFF203040u);
    bool valid = false;
    EXPECT_EQ(w.Waterfall.GetDataView()->GetIntValueAt(view.Left + view.Width() / 3, view.Top + 5, valid),
              50.0);
    EXPECT_TRUE(valid);
    // The right edge lies on the fourth line, which has no buffer yet.
    w.Waterfall.GetDataView()->GetIntValueAt(view.Right - 2, view.Top + 5, valid);
    EXPECT_FALSE(valid) << "no buffer there yet";

    // 25 and 75 push the 0 out: 50, 100, 25, 75 over the range 25 ... 100.
    w.Waterfall.AddBuffer(Constant(25.0));
    w.Waterfall.AddBuffer(Constant(75.0));
    const QImage later = w.Render();
    const TRect now = w.View(); // the level bar's labels, and so its width, follow the levels
    EXPECT_EQ(TTestWaterfall::At(later, now, 0), KSDefaultPaletteColor(25.0, 75.0));
    EXPECT_EQ(TTestWaterfall::At(later, now, 1), KSDefaultPaletteColor(75.0, 75.0));
    EXPECT_EQ(TTestWaterfall::At(later, now, 3), KSDefaultPaletteColor(50.0, 75.0));
}

// Bad input draws defined colours: infinities take the end colours without stretching the levels,
// NaN the lowest; an empty buffer or buffers of changing size draw what they can.
TEST(Waterfall, BadInputDrawsDefinedColours) {
    constexpr double Inf = std::numeric_limits<double>::infinity();
    TTestWaterfall w;
    // Five lines, one for each value of 0, 100, +∞, -∞ and NaN.
    w.Waterfall.GetXAxis()->SetSamples(5);
    for (double value : {0.0, 100.0, Inf, -Inf, std::nan("")})
        w.Waterfall.AddBuffer(Constant(value));
    QImage image = w.Render();
    const TRect view = w.View();
    EXPECT_EQ(w.Waterfall.GetCurrentMaxLevel(), 100.0) << "infinities are not levels";
    // +∞ takes the top colour of the unchanged 0 ... 100 range; -∞ and NaN both take the bottom.
    EXPECT_EQ(TTestWaterfall::At(image, view, 2, 5), KSDefaultPaletteColor(100.0, 100.0));
    EXPECT_EQ(TTestWaterfall::At(image, view, 3, 5), KSDefaultPaletteColor(0.0, 100.0));
    EXPECT_EQ(TTestWaterfall::At(image, view, 4, 5), KSDefaultPaletteColor(0.0, 100.0));

    // Three lines, then the history is emptied before the buffers of differing sizes.
    w.Waterfall.GetXAxis()->SetSamples(3);
    w.Waterfall.Clear();
    w.Waterfall.AddBuffer(Constant(1.0, 0));
    w.Waterfall.AddBuffer(Constant(0.0, 8));
    w.Waterfall.AddBuffer(Constant(50.0, 4));
    image = w.Render(); // the oldest is empty: nothing to show yet
    EXPECT_EQ(w.Waterfall.GetBuffersCount(), 3);
    // The fourth buffer pushes the empty one out. The oldest is now the 8-sample buffer, and the
    // 16-sample buffer of 100 takes the top colour of 0 ... 100.
    w.Waterfall.AddBuffer(Constant(100.0, 16));
    image = w.Render();
    EXPECT_EQ(w.Waterfall.GetYAxis()->GetSamples(), 8) << "the oldest buffer's size";
    EXPECT_EQ(TTestWaterfall::At(image, view, 2, 3), KSDefaultPaletteColor(100.0, 100.0));
}

namespace {

// A waterfall that records what would open its properties editor.
struct TClickWaterfall : TKSWaterfall {
    // Records the page and item instead of opening an editor.
    void DoLegendClick(int32_t page, int32_t item) override { Clicks.emplace_back(page, item); }
    std::vector<std::pair<int32_t, int32_t>> Clicks;
};

} // namespace

// The level bar's colours are the picture's: a change of them recolours the lines drawn before;
// its caption opens the properties at the levels page.
TEST(Waterfall, TheLevelBarColoursThePicture) {
    TTestWaterfall w;
    for (double value : {0.0, 50.0, 100.0})
        w.Waterfall.AddBuffer(Constant(value));
    QImage image = w.Render();
    const TRect view = w.View();
    EXPECT_EQ(TTestWaterfall::At(image, view, 1), KSDefaultPaletteColor(50.0, 100.0));
    TKSWaterfallDisplayLevelView& levels = *w.Waterfall.GetLevels();
    EXPECT_GE(levels.GetDrawRect().Left, view.Right) << "beside the data view, not over it";
    // Grey scale changes the level bar's colours, and the lines drawn before must take them on the
    // next render.
    levels.SetGrayScale(true);
    image = w.Render();
    EXPECT_EQ(TTestWaterfall::At(image, view, 1), levels.ValueToColorGBR(50.0, 100.0));
    // Grey means equal channels, so red and blue must match.
    EXPECT_EQ(qRed(TTestWaterfall::At(image, view, 1)), qBlue(TTestWaterfall::At(image, view, 1))) << "grey";
    // Fixed levels 0 ... 200 put 50 a quarter up.
    levels.SetGrayScale(false);
    // The minimum stays at 0 and the maximum becomes 200, so 50 sits a quarter of the way up.
    levels.GetAxis()->SetAutoscale(false);
    levels.GetAxis()->SetMax(200.0);
    image = w.Render();
    EXPECT_EQ(TTestWaterfall::At(image, view, 1), KSDefaultPaletteColor(50.0, 200.0));

    TClickWaterfall clicked;
    // A click on colour channel 0 must reach DoLegendClick as the levels page, item 0.
    clicked.DoColorChannelClick(0);
    EXPECT_EQ(clicked.Clicks, (std::vector<std::pair<int32_t, int32_t>>{{wpspLevels, 0}}));
}

TEST(Waterfall, HoldKeepsThePictureUntilItEnds) {
    TTestWaterfall w;
    w.Waterfall.AddBuffer(Constant(1.0));
    w.Render();
    w.Waterfall.SetHold(true);
    w.Waterfall.AddBuffer(Constant(2.0));
    w.Waterfall.Clear();
    w.Render();
    EXPECT_EQ(w.Waterfall.GetBuffersCount(), 1) << "held: neither the buffer nor the clear is applied";
    w.Waterfall.SetHold(false);
    w.Waterfall.AddBuffer(Constant(3.0));
    w.Render();
    ASSERT_EQ(w.Waterfall.GetBuffersCount(), 1) << "the clear, then the newest";
    // After the pending clear only buffer 3.0 remains; the 2.0 added during hold never arrived.
    EXPECT_EQ(w.Waterfall.GetDrawData()[0]->GetItem(0), 3.0);
}

TEST(Waterfall, DataOperationsAndTheirErrors) {
    TTestWaterfall w;
    TKSWaterfallData& data = *w.Waterfall.GetData();
    const int16_t shorts[3] = {1, 2, 3};
    // Both 16-bit and 32-bit integer input become real lines of three samples.
    data.AddData(shorts, 3);
    data.AddData(std::make_shared<TKSIntegerBuffer>(std::vector<int32_t>{4, 5, 6}.data(), 3));
    data.SetData(1, Constant(9.0, 3));
    EXPECT_EQ(data.GetData()[1]->GetItem(2), 9.0);
    try {
        // Only two lines are stored, so index 5 throws out_of_range with the index in its message.
        data.SetData(5, Constant(0.0));
        FAIL() << "no error";
    } catch (const std::out_of_range& error) {
        EXPECT_STREQ(error.what(), "Index out of range = 5");
    }
    int32_t rows = 0;
    int32_t columns = 0;
    // The block lists the lines one after another, rows × columns values; block[5] is row 1,
    // column 2, the 9.0 set above. It is freed with DeleteIntDataArray.
    double* block = data.GetCreateIntDataArray(rows, columns);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(rows, 2);
    EXPECT_EQ(columns, 3);
    EXPECT_EQ(block[0], 1.0);
    EXPECT_EQ(block[5], 9.0);
    TKSBasicWaterfallData::DeleteIntDataArray(block);

    // Five buffers into a history of four: it is cleared first, then 2 ... 5 are kept.
    data.SetData(
        TKSRealBufferArray{Constant(1.0), Constant(2.0), Constant(3.0), Constant(4.0), Constant(5.0)});
    const TKSRealBufferArray kept = data.GetData();
    ASSERT_EQ(kept.size(), 4u) << "cleared first, the newest four kept";
    EXPECT_EQ(kept[0]->GetItem(0), 2.0);
    data.Clear();
    // An empty history gives no block and zero rows.
    EXPECT_EQ(data.GetCreateIntDrawDataArray(rows, columns), nullptr);
    EXPECT_EQ(rows, 0);
}

// A stream's start sets the rate and the kind and clears; buffers and matrix rows join.
TEST(Waterfall, InputPinTakesStreams) {
    TTestWaterfall w;
    TSource source;
    ASSERT_TRUE(source.Connect(*w.Waterfall.GetInputPin()));
    w.Waterfall.AddBuffer(Constant(1.0));
    // A spectrum start sets the rate and the frequency domain and drops the buffer added before
    // it.
    source.Send(dtReal, TPWStartSpectrumOperation(44100.0));
    EXPECT_EQ(w.Waterfall.GetSampleRate(), 44100.0);
    EXPECT_TRUE(w.Waterfall.IsFrequencyDomain());
    EXPECT_EQ(w.Waterfall.GetIntData().size(), 0u) << "a start clears";
    // A plain start leaves the frequency domain, and the rate then reads 10000.
    source.Send(dtReal, TPWStartOperation());
    EXPECT_EQ(w.Waterfall.GetData()->GetSampleRate(), 10000.0);
    EXPECT_FALSE(w.Waterfall.IsFrequencyDomain());

    // A real buffer, then an integer one, then a 3 × 4 matrix with rows of 10, 11 and 12. Its
    // first two rows overwrite the two buffers and its third is appended.
    source.Data(Constant(1.0, 4));
    source.Data(std::make_shared<TKSIntegerBuffer>(std::vector<int32_t>{2, 2, 2, 2}.data(), 4));
    auto matrix = std::make_shared<TKSRealMatrix>(3, 4);
    for (uint32_t row = 0; row < 3; ++row)
        std::fill(matrix->GetWriteRow(row), matrix->GetWriteRow(row) + 4, 10.0 + row);
    source.Data(matrix);
    const TKSRealBufferArray buffers = w.Waterfall.GetIntData();
    ASSERT_EQ(buffers.size(), 3u) << "the matrix overwrote two buffers and appended its third row";
    EXPECT_EQ(buffers[0]->GetItem(0), 10.0);
    EXPECT_EQ(buffers[2]->GetItem(3), 12.0);
}

TEST(Waterfall, SettingsRoundTripThroughAForm) {
    TKSWaterfall source;
    source.GetXAxis()->SetSamples(256);
    source.GetXAxis()->SetReversed(true);
    source.GetYAxis()->SetTicksMode(atmFrequency);
    source.SetVertical(true);
    TKSWaterfallDisplayLevelView& levels = *source.GetLevels();
    // Two colour stops, the second orange; the read copy must colour the top of the range with
    // that stop.
    levels.GetColors()->Add();
    levels.GetColors()->Add()->SetColor(0xFFFF8000u);
    levels.SetBarWidth(20);
    levels.GetAxis()->SetAutoscale(false);
    levels.GetAxis()->SetMin(-100.0);
    levels.GetAxis()->SetMax(0.0);
    levels.GetLevelLabel()->SetText("dB");
    // Writing, reading and writing again must give the same form, so no setting is lost along the
    // way.
    const std::string form = DKWriteForm(source, "Waterfall1");
    TKSWaterfall target;
    DKReadForm(form, target);
    EXPECT_EQ(target.GetXAxis()->GetSamples(), 256);
    EXPECT_EQ(target.GetBuffers().GetCapacity(), 256) << "the history follows Samples";
    EXPECT_TRUE(target.GetXAxis()->GetIsReversedDirect());
    EXPECT_EQ(target.GetYAxis()->GetTicksMode(), atmFrequency);
    EXPECT_TRUE(target.GetVertical());
    ASSERT_EQ(target.GetLevels()->GetColors()->GetCount(), 2);
    EXPECT_EQ(target.GetLevels()->GetColors()->GetItem(1)->GetColor(), 0xFFFF8000u);
    EXPECT_EQ(target.GetLevels()->ValueToColorGBR(1.0, 1.0), 0xFFFF8000u) << "the read stops colour";
    EXPECT_EQ(target.GetLevels()->GetBarWidth(), 20);
    EXPECT_FALSE(target.GetLevels()->GetAxis()->GetAutoscale());
    EXPECT_EQ(target.GetCurrentMinLevel(), -100.0) << "fixed levels";
    EXPECT_EQ(target.GetLevels()->GetLevelLabel()->GetText(), "dB");
    EXPECT_EQ(DKWriteForm(target, "Waterfall1"), form);
}
