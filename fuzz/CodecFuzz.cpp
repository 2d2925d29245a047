// Where GBK text meets Qt, the network and the file system, through one codec: a file name read
// from the disk comes back to the same bytes whenever the program accepts it, and it accepts
// exactly the names that are UTF-8; text the program holds converts to Qt and back unchanged
// whenever it is text, and through the network too when GBK has every character of it; what
// goes to the network is always UTF-8, and a reply is always whole GBK characters without NUL.

#include "Property.h"
#include "core/batch/NativeName.h"
#include "core/chat/Utf8Conversion.h"
#include "qt/common/Codec.h"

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
    // bytes unless some of them form no character, or they hold the euro sign in its GB18030
    // form, which comes back as the one GBK has (0x80).
    const QString shown = toQt(bytes.view());
    const bool canonical = isCanonicalText(bytes.view());
    if (canonical) {
        FUZZ_CHECK(fromQt(shown) == bytes.view());
        // A file the program makes under this name is listed again under the same text.
        if (const std::optional<std::string> native = nativeName(bytes.view())) {
            FUZZ_CHECK(textFromNativeName(*native) == Text(bytes.view()));
        }
    }
    const std::string utf8 = utf8FromGbk(bytes.view());
    FUZZ_CHECK(isUtf8(utf8));
    if (canonical && onlyGbkCharacters(bytes.view())) {
        // Every character GBK has comes back from the network as it went.
        FUZZ_CHECK(utf8ToGbk(utf8) == bytes.view().substr(0, bytes.view().find('\0')));
    }

    // The same bytes as a reply from the network: GBK text, whole characters, no NUL, and
    // nothing that shows as a broken character.
    const Text replied = utf8ToGbk(bytes.view());
    FUZZ_CHECK(replied.find('\0') == Text::npos);
    FUZZ_CHECK(onlyGbkCharacters(replied) && !endsInLoneLeadByte(replied));
    FUZZ_CHECK(!toQt(replied).contains(QChar::ReplacementCharacter));

    // The same bytes as UTF-16 typed into a widget: to GBK and back, unchanged.
    const QString typed = QString::fromUtf16(reinterpret_cast<const char16_t*>(data),
                                             static_cast<qsizetype>(size / 2));
    QString carried = typed;
    for (qsizetype i = 0; i < typed.size(); ++i) {
        const bool paired =
            typed[i].isHighSurrogate()
                ? i + 1 < typed.size() && typed[i + 1].isLowSurrogate()
                : !typed[i].isLowSurrogate() || (i > 0 && typed[i - 1].isHighSurrogate());
        if (!paired) {
            carried[i] = QLatin1Char('?');
        }
    }
    // Every character comes back; a lone surrogate, which no encoding carries, as "?".
    FUZZ_CHECK(toQt(fromQt(typed)) == carried);
    const Text forReply = fromQt(typed, OutsideGbk::QuestionMark);
    FUZZ_CHECK(onlyGbkCharacters(forReply));
    return 0;
}
