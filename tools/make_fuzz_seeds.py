#!/usr/bin/env python3
"""Makes the seed corpus of the fuzz targets into fuzz/corpus/<target>/.

Run it again after changing a seed or the skin blob format:  python3 tools/make_fuzz_seeds.py
Only the Python standard library is used.

The seeds are small and hostile on purpose: GBK characters whose second byte is an ASCII
character ("\\", "|", "`", "~", letters), lone lead bytes at the end, CR LF and lone CR or LF,
NUL bytes, the markers "%", "~" and "`", "=" and the full-width comma "，" of the notes file.
Targets that split their input with libFuzzer's FuzzedDataProvider take strings from the front
(each ended by a backslash and one more byte) and numbers and switches from the back.
"""

import os
import shutil
import struct
import zlib

TOP = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
OUT = os.path.join(TOP, "fuzz", "corpus")


def gbk(text):
    return text.encode("gbk")


# Double-byte characters whose second byte reads as an ASCII character on its own.
SECOND_BACKSLASH = b"\x81\x5c"  # second byte "\"
SECOND_BAR = b"\x81\x7c"        # second byte "|"
SECOND_BACKQUOTE = b"\x81\x60"  # second byte "`"
SECOND_TILDE = b"\x81\x7e"      # second byte "~"
SECOND_LETTERS = b"\x81\x64\x81\x44"  # two characters that differ only in an ASCII letter's case
LONE_LEAD = b"\x81"
FULL_WIDTH_COMMA = gbk("，")
FULL_WIDTH_SPACE = gbk("　")
HEADER = gbk("[自定义名称]") + b"\r\n"


def text_seeds():
    # needle, "\" and a byte; replacement, "\" and a byte; the text; then 8 bytes of a number,
    # the search start and the case switch, taken from the back.
    def seed(needle, to, text, tail=b"\x07\x00\x00\x00\x00\x00\x00\x80\x03\x01"):
        return needle.replace(b"\\", b"\\\\") + b"\\;" + to.replace(b"\\", b"\\\\") + b"\\;" + text + tail
    return {
        "full_width_comma": seed(FULL_WIDTH_COMMA, b"=", gbk("标题，内容，，备注，")),
        "crlf_lines": seed(b"\r\n", b"\n", b"a\r\n\r\nb\r\r\n\n\r\n"),
        "spaces_both_kinds": seed(b" ", b"", FULL_WIDTH_SPACE + b" a\t " + FULL_WIDTH_SPACE + b"\xa1"),
        "second_bytes": seed(b"\\", b"/", SECOND_BACKSLASH + SECOND_BAR + b"\\|" + SECOND_LETTERS),
        "case_in_second_byte": seed(b"\x81\x44", b"X", SECOND_LETTERS + b"aBc"),
        "lone_lead_at_end": seed(LONE_LEAD, b"", b"ab" + FULL_WIDTH_COMMA + LONE_LEAD),
        "nul_bytes": seed(b"\x00", b"%", b"a\x00b\x00\x00" + FULL_WIDTH_SPACE + b"\x00"),
    }


def notes_seeds():
    return {
        "header_and_rows": HEADER + gbk("0=标题，内容，备注\r\n1=a，b\r\n2=，，\r\n"),
        "content_with_commas": HEADER + gbk("3=题，内，容，，注\r\n"),
        "equals_in_number": HEADER + b"1=2=3" + FULL_WIDTH_COMMA + b"x\r\n=\r\n==\r\n",
        "no_equals_and_empty_lines": HEADER + b"\r\n\r\nplain line\r\n\r\n",
        "no_header": gbk("0=不是标题行，x\r\n1=y，z"),
        "lone_lead_before_separators": HEADER + b"1" + LONE_LEAD + b"=a" + LONE_LEAD
        + FULL_WIDTH_COMMA + b"b\r\n2=c" + LONE_LEAD,
        "second_byte_comma": HEADER + b"5=\xa3\xa3\xac" + FULL_WIDTH_COMMA + b"\xa3\r\n",
        "nul_and_lone_breaks": HEADER + b"7=a\x00b" + FULL_WIDTH_COMMA + b"c\rd\ne\r\n\x00",
        "only_header": HEADER,
    }


def cookie_seeds():
    def seed(sent, received):
        return sent.replace(b"\\", b"\\\\") + b"\\;" + received
    return {
        "replace_and_keep": seed(b"a=1; b=2", b"b=3"),
        "deleted": seed(b"a=1; b=2", b"b=deleted;c=deleted"),
        "spaces_inside": seed(b"a = 1 ; b=2" + FULL_WIDTH_SPACE + b"x", b""),
        "repeats": seed(b"a=1; a=2", b"x=1;x=1; x=2"),
        "empty_items": seed(b";;a=1;", b";b=2;;"),
        "case_and_deleted_words": seed(b"A=1; deleted; x=DELETED", b"a=2"),
        "gbk_values": seed(gbk("名=值；") + SECOND_BACKSLASH + b";" + FULL_WIDTH_SPACE,
                           gbk("名=新") + b";" + LONE_LEAD),
    }


def web_request_seeds():
    def seed(url, headers=b"", cookies=b"", response=b"", body=b"", tail=b"\x01\x01\x00\x01\x01"):
        parts = [url, headers, cookies, b"proxy", b"user", b"pass", b"", b"text", response]
        front = b"".join(p.replace(b"\\", b"\\\\") + b"\\;" for p in parts)
        return front + body + b"\x00\x00\x00\xc8" + tail
    set_cookie = (b"HTTP/1.1 200 OK\r\nSet-Cookie: a=1; Path=/\r\nSet-Cookie: b=2\r\n"
                  b"set-cookie: c=3\r\nSet-Cookie:  d = 4 ;x\r\n")
    question = gbk("你好 a&b=c#d%e+f g~`") + b"\r\nX-Injected: 1"
    return {
        "chat_question": seed(b"http://127.0.0.1:18080/chat?question=" + question),
        "headers_completed": seed(b"http://example.test/", b"content-type: text/plain\r\nX-Accept: 1",
                                  b"a=1; b=2", set_cookie, b"body"),
        "header_marks_in_url": seed(b"http://h/?User-Agent:x&Accept-Language:y&content-type:z"),
        "lone_lead_url": seed(b"http://h/" + SECOND_BACKSLASH + b"%41" + LONE_LEAD, b"Accept:",
                              b"", b"Set-Cookie: x=deleted\r\n"),
        "nul_and_controls": seed(b"http://h/a\x00b\x7f\x1b c\t", b"\r\n\r\n:", b"\x00"),
    }


def number_seeds():
    one = struct.pack("<d", 1.0)
    third = struct.pack("<d", 1 / 3)
    tiny = struct.pack("<d", 5e-324)
    nan = b"\x01\x00\x00\x00\x00\x00\xf8\xff"
    return {
        "exponent_three_digits": one + b"  -1.5e+013x",
        "hexadecimal_and_words": third + b"0x1p3",
        "infinity_word": tiny + b"-inf",
        "below_range": nan + b"1e-400",
        "tiny_written_out": one + b"0." + b"0" * 400 + b"1",
        "huge_with_negative_exponent": one + b"1" + b"0" * 400 + b"e-5",
        "point_and_exponent_without_digits": struct.pack("<d", -0.0) + b"\t+.e5 5.e 5e+x",
        "nul_inside": struct.pack("<d", 1e13) + b"12\x0034",
    }


def count_seeds():
    return {
        "full_width_digits": gbk("１２"),
        "full_width_space_and_point": gbk("　３．５"),
        "huge": b"1e999",
        "tiny_written_out": b"0." + b"0" * 400 + b"1",
        "huge_with_negative_exponent": b"1" + b"0" * 400 + b"e-5",
        "second_byte_a3": b"\xb0\xa3\xb0" + gbk("３") + b"\xa3",
        "sign_and_many_digits": b"-99999999999999999999999",
        "nul_and_blanks": b" \t\x0b\x0c5\x007",
    }


def marker_seeds():
    return {
        "every_marker": gbk("k %s ~甲~ `q`%nnext one%N%t%T%d%f%x 100%"),
        "percent_before_marker": b"%%s%%n%",
        "second_bytes": SECOND_BACKQUOTE + SECOND_TILDE + b"\x81%" + b"n",
        "tildes": b"~~~" + SECOND_TILDE + b"~",
        "lone_lead_at_end": b"%t`" + LONE_LEAD,
        "nul_inside": b"%s\x00%d~",
    }


def line_seeds():
    # The first byte: even runs operation 5 on a source file, odd feeds the splitter in pieces
    # of 1 to 8 bytes (its bits above the lowest).
    seeds = {
        "words_of_lines": b"X Y Z\r\nW\r\nX Q\r\n",
        "spaces": b"a  b\r\n c\r\nc d \r\n\r\n",
        "leaving_the_folder": b"../evil a\r\n..\r\n. x\r\n/abs x\r\nsub/name x\r\na\\b c\r\n",
        "forbidden_characters": b"a?b x\r\n<c> y\r\nd*e|f:g\"h z\r\n",
        "controls_in_names": b"x\x1by z\r\nline\nbreak w\r\ntab\there\r\ndel\x7f v\r\n",
        "markers_make_lines": gbk("%nname one%ntwo ~词~ `q` %s\r\n"),
        "second_byte_separator": SECOND_BACKSLASH + b" x\r\n" + SECOND_BAR + b" y\r\n"
        + LONE_LEAD,
        "chinese_names": gbk("名字 内容 更多\r\n名字 再一行\r\n"),
        "nul_ends_source": b"kept a\r\n\x00dropped b\r\n",
        "euro_and_four_byte": b"\x80 a\r\n\xff\r\n" + "😀 x".encode("gb18030") + b"\r\n",
        "long_first_word": b"w" * 300 + b" x\r\n" + gbk("名") * 90 + b" y",
    }
    whole = {"operation_" + name: b"\x00" + data for name, data in seeds.items()}
    pieces = {"pieces_" + name: bytes([1 + 2 * (i % 8)]) + data
              for i, (name, data) in enumerate(seeds.items())}
    return {**whole, **pieces}


def skin_seeds():
    def record(tag, payload):
        return struct.pack("<HI", tag, len(payload)) + payload

    def blob(records, version=1, count=None):
        body = b"".join(records)
        count = len(records) if count is None else count
        return (b".SHE" + struct.pack("<HHII", version, count, 16 + len(body),
                                      zlib.crc32(body) & 0xFFFFFFFF) + body)

    palette = bytes([3, 10, 1, 2, 3, 255, 1, 0, 4, 5, 6, 255, 0, 20, 7, 8, 9, 128])
    name = record(1, "试验".encode("utf-8"))
    style = record(3, b"QPushButton { color: #010203; }")
    # The first byte: 0 hands the blob over as it is; 1 seals it first.
    return {
        "whole": b"\x00" + blob([name, record(2, palette), style, record(0, b"\x00" * 7)]),
        "sealed_by_target": b"\x01" + blob([record(2, palette), name]),
        "role_without_colour": b"\x01" + blob([name, record(2, bytes([0, 17, 0, 0, 0, 0]))]),
        "record_past_end": b"\x01" + blob([name, record(2, palette)])[:-3],
        "not_utf8_name": b"\x01" + blob([record(1, gbk("名")), record(2, palette)]),
        "count_too_high": b"\x01" + blob([name, record(2, palette)], count=9),
    }


def codec_seeds():
    # The same bytes are read as a file name, as GBK text, as UTF-8 and as UTF-16.
    return {
        "gbk_text": gbk("汉字，　标题") + SECOND_BACKSLASH + LONE_LEAD,
        "euro_byte": b"a\x80b\x80",
        "euro_utf8_and_bom": "\ufeff€ ḿ".encode("utf-8"),
        "four_byte_gb18030": "😀\u00e9".encode("gb18030") + b"\x81\x30",
        "utf16_text": "汉字€😀".encode("utf-16-le"),
        "lone_surrogates": b"\x00\xd8a\x00\x00\xdc" + "\ud7ff".encode("utf-16-le", "surrogatepass"),
        "invalid_utf8": b"\xc0\xaf\xed\xa0\x80\xf4\x90\x80\x80\xe4\xb8",
        "nul_inside": b"name\x00.TXT",
    }


def chat_text_seeds():
    # host, key, secret and the typed question from the front, each ended by "\\" and a byte;
    # the reply body after them; the three switches that give the settings from the back.
    def seed(host, key, secret, question, reply):
        front = b"".join(p.replace(b"\\", b"\\\\") + b"\\;" for p in (host, key, secret, question))
        return front + reply + b"\x01\x01\x01"
    key = b"0123456789abcdef0123456789abcdef"
    return {
        "typed_text_with_delimiters": seed(b"chat.example.org:8080", key, b"abc123def456",
                                           gbk("a&b=c#d%e+f g 你好") + b"\r\n\x80",
                                           "\ufeff€ 你好".encode("utf-8")),
        "settings_in_the_wrong_form": seed(b"user@host/path?q#f", key.upper(), b"ABC123def456x",
                                           b"%41%42&api_key=x", b"\xef\xbb\xbf\xef\xbb\xbf?"),
        "bracketed_address": seed(b"[::1]:65535", key[:31] + b"g", b"", b"1+1", b"\xff\xfe"),
        "four_byte_and_controls": seed(b"127.1", b"", b"", "😀".encode("gb18030") + b"\x1b\x7f",
                                       "😀\x00after".encode("utf-8")),
    }


def main():
    targets = {
        "text": text_seeds(), "notes_file": notes_seeds(), "cookie_merging": cookie_seeds(),
        "web_request": web_request_seeds(), "number_text": number_seeds(),
        "count_reading": count_seeds(), "text_markers": marker_seeds(),
        "line_splitting": line_seeds(), "skin_format": skin_seeds(), "codec": codec_seeds(),
        "chat_text": chat_text_seeds(),
    }
    shutil.rmtree(OUT, ignore_errors=True)
    for target, seeds in targets.items():
        folder = os.path.join(OUT, target)
        os.makedirs(folder)
        for name, data in seeds.items():
            with open(os.path.join(folder, name), "wb") as out:
                out.write(data)
    print("wrote", sum(len(s) for s in targets.values()), "seeds into", os.path.normpath(OUT))


if __name__ == "__main__":
    main()
