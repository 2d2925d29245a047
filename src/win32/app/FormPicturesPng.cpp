// The form's pictures from the PNG files the program carries as resources, decoded once with
// libpng and drawn with their alpha over what lies behind.

#include "win32/app/FormPictures.h"

#include "win32/app/ResourceIds.h"

#include <png.h>

#include <cstdint>
#include <utility>

namespace {

// One picture as a 32-bit top-down bitmap with premultiplied alpha, as AlphaBlend takes it.
class Bitmap {
public:
    // An empty Bitmap tests false; decodePng returns one for every failure, and draw then leaves
    // the area as it was.
    Bitmap() = default;
    Bitmap(HBITMAP bitmap, int width, int height)
        : bitmap_(bitmap), width_(width), height_(height) {}
    // Each Bitmap owns its HBITMAP and deletes it here once; declaring the move constructor also
    // deletes the implicit copies, so no handle is deleted twice.
    ~Bitmap() {
        if (bitmap_) {
            DeleteObject(bitmap_);
        }
    }
    Bitmap(Bitmap&& other) noexcept
        : bitmap_(std::exchange(other.bitmap_, nullptr)), width_(other.width_),
          height_(other.height_) {}
    // Swapping hands this object's old handle to `other`, whose destructor then deletes it.
    Bitmap& operator=(Bitmap&& other) noexcept {
        std::swap(bitmap_, other.bitmap_);
        width_ = other.width_;
        height_ = other.height_;
        return *this;
    }

    explicit operator bool() const { return bitmap_ != nullptr; }

    // Stretches the whole picture onto `area`, so a 30 × 30 face in a 30 × 30 button is copied one
    // to one; AC_SRC_ALPHA blends with each pixel's own alpha, which needs the premultiplied
    // colours decodePng makes.
    void draw(HDC dc, const RECT& area) const {
        const HDC source = CreateCompatibleDC(dc);
        const HGDIOBJ old = SelectObject(source, bitmap_);
        const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
        AlphaBlend(dc, area.left, area.top, area.right - area.left, area.bottom - area.top, source,
                   0, 0, width_, height_, blend);
        SelectObject(source, old);
        DeleteDC(source);
    }

    // The part of a picture placed at the origin that `area` covers, drawn where it lies.
    void drawPart(HDC dc, const RECT& area) const {
        const HDC source = CreateCompatibleDC(dc);
        const HGDIOBJ old = SelectObject(source, bitmap_);
        const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
        // Clamped to the picture's size: for area {450, 300, 520, 340} over a 500 × 320 picture,
        // the 50 × 20 block from (450, 300) is drawn and the rest is left as it was.
        const int right = area.right < width_ ? area.right : width_;
        const int bottom = area.bottom < height_ ? area.bottom : height_;
        // An area wholly right of or below the picture draws nothing.
        if (right > area.left && bottom > area.top) {
            AlphaBlend(dc, area.left, area.top, right - area.left, bottom - area.top, source,
                       area.left, area.top, right - area.left, bottom - area.top, blend);
        }
        SelectObject(source, old);
        DeleteDC(source);
    }

private:
    HBITMAP bitmap_ = nullptr;
    int width_ = 0;
    int height_ = 0;
};

// The bytes of an RCDATA resource of the program; empty when it has none.
std::pair<const void*, std::size_t> resourceBytes(HINSTANCE program, int id) {
    const HRSRC found = FindResourceA(program, MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(10));
    // A missing resource, or one that fails to load, comes back as a null pointer with size 0,
    // which decodePng turns into an empty Bitmap.
    if (!found) {
        return {nullptr, 0};
    }
    const HGLOBAL loaded = LoadResource(program, found);
    return {loaded ? LockResource(loaded) : nullptr, loaded ? SizeofResource(program, found) : 0};
}

// Decodes a PNG file of any colour type into a bitmap; a damaged file gives none.
Bitmap decodePng(const void* bytes, std::size_t size) {
    // Null or empty bytes give the empty Bitmap before libpng is called.
    if (!bytes || size == 0) {
        return {};
    }
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, bytes, size)) {
        return {};
    }
    // BGRA is the byte order of a 32-bit DIB's pixels, so libpng can write straight into the
    // section.
    png.format = PNG_FORMAT_BGRA;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = static_cast<LONG>(png.width);
    info.bmiHeader.biHeight = -static_cast<LONG>(png.height); // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* pixels = nullptr;
    // `pixels` receives the section's own memory, which png_image_finish_read fills below.
    const HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &pixels, nullptr, 0);
    if (!bitmap) {
        png_image_free(&png);
        return {};
    }
    // A row stride of 0 lets libpng use width × 4 bytes, which matches the DIB because 32-bit rows
    // need no padding; on failure both the png state and the bitmap are released.
    if (!png_image_finish_read(&png, nullptr, pixels, 0, nullptr)) {
        png_image_free(&png);
        DeleteObject(bitmap);
        return {};
    }
    auto* pixel = static_cast<std::uint8_t*>(pixels);
    // Each colour is premultiplied by alpha with rounding: colour 200 at alpha 128 gives (25600 +
    // 127) / 255 = 100, while an opaque pixel keeps its colour.
    for (std::size_t i = 0; i < std::size_t{png.width} * png.height; ++i, pixel += 4) {
        const unsigned alpha = pixel[3];
        for (int channel = 0; channel < 3; ++channel) {
            pixel[channel] = static_cast<std::uint8_t>((pixel[channel] * alpha + 127) / 255);
        }
    }
    return Bitmap(bitmap, static_cast<int>(png.width), static_cast<int>(png.height));
}

// The resources that make one picture: the face at rest and, optionally, the face under the mouse.
struct PictureResource {
    FormPicture picture;
    int normal;
    int hover; // 0: the same face under the mouse
};

// One entry for each FormPicture value, so kPictureCount covers every index the constructor,
// isLoaded and draw compute from the enum.
constexpr PictureResource kResources[] = {
    {FormPicture::Background, IDR_BACKGROUND, 0},
    {FormPicture::Strip, IDR_STRIP, 0},
    {FormPicture::Slider, IDR_SLIDER, 0},
    {FormPicture::Minimise, IDR_MINIMISE, IDR_MINIMISE_HOVER},
    {FormPicture::Close, IDR_CLOSE, IDR_CLOSE_HOVER},
    {FormPicture::Emblem, IDR_EMBLEM, IDR_EMBLEM_HOVER},
    {FormPicture::Exit, IDR_EXIT, IDR_EXIT_HOVER},
};

constexpr std::size_t kPictureCount = std::size(kResources);

} // namespace

struct FormPictures::Decoded {
    std::array<Bitmap, kPictureCount> normal;
    std::array<Bitmap, kPictureCount> hover;
};

// Every picture is decoded once here; those that fail stay empty, and isLoaded reports which did.
FormPictures::FormPictures(HINSTANCE program) : decoded_(std::make_unique<Decoded>()) {
    for (const PictureResource& resource : kResources) {
        const auto index = static_cast<std::size_t>(resource.picture);
        const auto [bytes, size] = resourceBytes(program, resource.normal);
        decoded_->normal[index] = decodePng(bytes, size);
        // A picture without a hover resource keeps an empty hover bitmap, and draw then falls back
        // to the face at rest.
        if (resource.hover) {
            const auto [hoverBytes, hoverSize] = resourceBytes(program, resource.hover);
            decoded_->hover[index] = decodePng(hoverBytes, hoverSize);
        }
    }
}

FormPictures::~FormPictures() = default;

bool FormPictures::isLoaded(FormPicture picture, bool hover) const {
    const auto index = static_cast<std::size_t>(picture);
    return static_cast<bool>(hover ? decoded_->hover[index] : decoded_->normal[index]);
}

void FormPictures::draw(HDC dc, const RECT& area, FormPicture picture, bool hover) const {
    const auto index = static_cast<std::size_t>(picture);
    // Only the part under `area` is drawn, so a control can repaint what lies behind it; without a
    // decoded picture the area is filled with the page colour instead.
    if (picture == FormPicture::Background) {
        if (decoded_->normal[index]) {
            decoded_->normal[index].drawPart(dc, area);
        } else {
            const HBRUSH page = CreateSolidBrush(kPageColour);
            FillRect(dc, &area, page);
            DeleteObject(page);
        }
        return;
    }
    // The hover face is used only when it was asked for and decoded.
    const Bitmap& face =
        hover && decoded_->hover[index] ? decoded_->hover[index] : decoded_->normal[index];
    // Any other picture that failed to decode leaves the area as it was.
    if (face) {
        face.draw(dc, area);
    }
}
