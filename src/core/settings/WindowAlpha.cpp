/*
 * Turns a slider position into an opacity and its caption.
 */
#include "core/settings/WindowAlpha.h"

#include "core/common/GbkCodec.h"

int windowAlphaForSlider(int position) {
    // Position 50 gives 255 − 127.5 = 127.5, which truncates to 127.
    return static_cast<int>(255.0 - position * 255.0 / 100.0);
}

Text windowAlphaCaption(int alpha) {
    return "窗口透明数值："_gbk + decimal(alpha);
}
