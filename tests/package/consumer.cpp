// Uses a few library types through the installed headers, as an application would: a platform
// routine, and a scope with its widget, channel and data (which brings in the whole library).
#include <KSScope.h>
#include <platform/KSBuffers.h>
#include <platform/KSTickText.h>

#include <QApplication>

#include <cstdio>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const float samples[] = {1.5f, -2.0f, 4.25f};
    TKSRealBuffer buffer(samples, 3);
    const std::string text = KSGetScaleTickText(buffer.GetMax(), 5, 4, false, 0, false);
    std::printf("%s\n", text.c_str());
    TKSScope scope;
    TKSChannelData& data = *scope.GetChannels()->GetItem(0)->GetData();
    data.AddYData(samples, 3);
    scope.RefreshView();
    return text == "4.25" && data.GetDrawSize() == 3 ? 0 : 1;
}
