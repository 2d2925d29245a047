// Where GBK text meets Qt, the network and the file system: a file name read from the disk comes
// back to the same bytes whenever the program accepts it, and it accepts exactly the names that
// are UTF-8; text the program holds converts to Qt and back unchanged whenever it is GBK; and
// what goes to the network is always UTF-8, and what comes from it holds no NUL.

#include "Property.h"
#include "batch/NativeName.h"
#include "chat/Utf8Conversion.h"
#include "common/Codec.h"

#include <QString>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const ExactText bytes(std::string_view(reinterpret_cast<const char*>(data), size));

    // A name listed from the disk: kept as GBK text only when it names the same file again.
    if (bytes.view().find('\0') == std::string_view::npos) {
        const std::optional<Text> name = textFromNativeName(bytes.view());
        FUZZ_CHECK(name.has_value() == isUtf8(bytes.view()));
        if (name) {
            FUZZ_CHECK(nativeName(*name) == std::string(bytes.view()));
        }
    }

    // The same bytes as text of the program: shown in a widget and read back, they are the same
    // bytes unless some of them form no character.
    const QString shown = toQt(bytes.view());
    if (!shown.contains(QChar::ReplacementCharacter)) {
        FUZZ_CHECK(fromQt(shown) == bytes.view());
        // A file the program makes under this name is listed again under the same text.
        if (const std::optional<std::string> native = nativeName(bytes.view())) {
            FUZZ_CHECK(textFromNativeName(*native) == Text(bytes.view()));
        }
    }
    FUZZ_CHECK(isUtf8(utf8FromGbk(bytes.view())));
    const Text replied = utf8ToGbk(bytes.view());
    FUZZ_CHECK(replied.find('\0') == Text::npos);

    // The same bytes as UTF-16 typed into a widget: to GBK and back, unchanged.
    const QString typed = QString::fromUtf16(reinterpret_cast<const char16_t*>(data),
                                             static_cast<qsizetype>(size / 2));
    if (typed.isValidUtf16()) {
        FUZZ_CHECK(toQt(fromQt(typed)) == typed);
    }
    return 0;
}
