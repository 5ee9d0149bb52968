// Uses a few library types through the installed headers, as an application would.
#include <platform/KSBuffers.h>
#include <platform/KSTickText.h>

#include <cstdio>

int main() {
    const float samples[] = {1.5f, -2.0f, 4.25f};
    TKSRealBuffer buffer(samples, 3);
    const std::string text = KSGetScaleTickText(buffer.GetMax(), 5, 4, false, 0, false);
    std::printf("%s\n", text.c_str());
    return text == "4.25" ? 0 : 1;
}
