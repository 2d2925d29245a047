#pragma once
// The pictures of the main window's form: its background, the strip over the page control,
// the bar under the chosen page button and the faces of the graphic buttons (at rest and under
// the mouse). Which file draws them is the build's choice: the PNG pictures the program
// carries, or plain shapes where the build has no PNG decoder.

#include <windows.h>

#include <array>
#include <memory>

enum class FormPicture { Background, Strip, Slider, Minimise, Close, Emblem, Exit };

// The page colour, which the pages and the page control are filled with.
constexpr COLORREF kPageColour = RGB(238, 241, 245);

class FormPictures {
public:
    // `program` holds the pictures as resources.
    explicit FormPictures(HINSTANCE program);
    ~FormPictures();
    FormPictures(const FormPictures&) = delete;
    FormPictures& operator=(const FormPictures&) = delete;

    // Draws `picture` over what `area` of `dc` holds; `hover` draws the face shown under the
    // mouse. The background is drawn for the part `area` covers of the 500 × 320 picture
    // placed at the origin of `dc`, so a control can paint what lies behind it.
    void draw(HDC dc, const RECT& area, FormPicture picture, bool hover = false) const;

    // True when the picture (or its hover face) could be drawn from the program's own data.
    bool isLoaded(FormPicture picture, bool hover = false) const;

private:
    struct Decoded;
    std::unique_ptr<Decoded> decoded_;
};
