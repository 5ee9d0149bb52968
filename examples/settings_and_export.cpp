// Stored settings and export: a scope's settings written as text (a form) and read into a second
// scope, whose picture is then saved as an image file.
//
// A form holds the published properties that differ from their defaults (titles, colours, axes,
// the channels and every overlay), not the samples. The setup dialog edits the same properties.
#include "DKForm.h"
#include "ExampleCheck.h"
#include "KSScope.h"

#include <QApplication>
#include <QDir>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    TKSExampleCheck check(argc, argv); // --offscreen-check: a moment off-screen, then a test of the picture
    QApplication app(argc, argv);

    TKSScope original;
    original.GetTitle()->SetText("Pulse train");
    original.GetChannels()->GetItem(0)->SetName("Pulses");
    original.GetChannels()->GetItem(0)->SetColor(0xFFFFA000);
    original.GetYAxis()->GetAxisLabel()->SetText("Volts");

    // snippet: forms
    const std::string form = DKWriteForm(original, "Scope1");
    TKSScope scope;
    DKReadForm(form, scope); // a malformed form throws EFormError and changes nothing
    // end snippet
    std::printf("%s\n", form.c_str());

    std::vector<double> pulses(1'000);
    for (size_t i = 0; i < pulses.size(); ++i)
        pulses[i] = std::fmod(double(i), 100.0) < 20.0 ? 1.0 : 0.0;
    scope.GetChannels()->GetItem(0)->GetData()->SetYData(pulses.data(), uint32_t(pulses.size()));
    scope.resize(800, 500);
    scope.RefreshView(); // the new samples into the picture now, not at the next timer tick

    // snippet: export
    const QDir dir = QDir::temp();
    // The format follows the extension; SVG and PDF are vector drawings.
    for (const char* name : {"kscope-example.png", "kscope-example.svg", "kscope-example.pdf"})
        scope.SaveToFile(dir.filePath(name).toStdString());
    scope.SaveDataToCsv(dir.filePath("kscope-example.csv").toStdString()); // the visible samples
    QImage image(400, 250, QImage::Format_ARGB32_Premultiplied);
    scope.CopyToBitmap(image); // any size, without the toolbar and other marks only the screen shows
    // end snippet
    std::printf("saved %s\n", qPrintable(dir.filePath("kscope-example.*")));

    scope.show();
    return check.Run(app, scope);
}
