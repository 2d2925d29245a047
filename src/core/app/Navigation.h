#pragma once
// The six pages of the page control, in their order, and the six page buttons: which page
// each shows, and where the bar under them moves.

#include <array>

enum class Page {
    Power = 0,    // "定时关机"
    Batch = 1,    // "批量操作"
    Notes = 2,    // "备忘笔记"
    Calc = 3,     // "简单计算"
    Chat = 4,     // "聊天辅助"
    Settings = 5, // "其他设置"
};

struct PageButtonSpec {
    const char* name;    // the control
    const char* caption; // drawn on the button
    Page page;           // page of the page control it shows
    int left;            // its left edge, and the bar's left edge once it is chosen
};

constexpr std::array<PageButtonSpec, 6> kPageButtons = {{
    {"超级按钮1", "定时关机", Page::Power, 70},
    {"超级按钮2", "批量操作", Page::Batch, 130},
    {"超级按钮3", "备忘笔记", Page::Notes, 190},
    {"超级按钮5", "简单计算", Page::Calc, 250},
    {"超级按钮6", "聊天辅助", Page::Chat, 310},
    {"超级按钮4", "其他设置", Page::Settings, 370},
}};
