#!/usr/bin/env python3
"""Writes the seed corpus of every fuzz target into fuzz/corpus/<target>/.

The seeds are the documents, configuration files and records the unit tests
use, with the header bytes each target reads first (see the top of each
target). Run it again after changing a target's header; scripts/fuzz --merge
adds what a fuzzing run found on top of these.
"""
import hashlib
import pathlib
import random
import shutil

HERE = pathlib.Path(__file__).resolve().parent
ROOT = HERE.parent


def utf16(text, mark=True):
    return (b"\xff\xfe" if mark else b"") + text.encode("utf-16-le")


# Documents of the reader's tests, each with the header bytes of parse_fuzz:
# byte 0 (trim off 1, end tags optional 2, declaration only 4, callback 8/16/24,
# code page 32/64/96, forced UTF-16 128), byte 1 (source 0-3, step << 2, comma 128).
DOCUMENTS = [
    (0x00, 0x00, b"<a>x<b></b>y</a>"),
    (0x01, 0x00, b"<a> x </a><a>x<b/>y</a>"),
    (0x00, 0x01, b"<a x = \"1\"  y='2'><a x='1\" y=\"2'/><a k=\"v &amp; w\"/><a b/></a>"),
    (0x00, 0x00, b"<!DOCTYPE html \"-//lit\">\r\n<html><p>1.5E3</p></html>"),
    (0x08, 0x04, b"<?xml encoding=\"UTF-16\" parser=\"p\"?>\r\n<!--  c &amp; d  -->\r\n<a>1</a>\r\n<b>2</b>"),
    (0x10, 0x08, b"<a><![CDATA[p]]><![CDATA[q]]></a><a><![cdata[<x> & ]]>1</a>"),
    (0x00, 0x00, b"<A>1</a><b/><a>1</a ><b/><a><b>1</></><c/></><a/>"),
    (0x00, 0x00, b"<a><b/><c/x</a><z/><a x=\"1\" / >"),
    (0x02, 0x00, b"<p><br><i>t</i></p><a><b></a>"),
    (0x18, 0x0C, b"<a><b><c>1</c></b><d/></a><e>T</e><f>-2147483648</f>"),
    (0x04, 0x00, b"<?xml encoding=\"utf-8\" v='\xc4\x84'?>\r\n<!-- n -->\r\n<a k=\"1\">t<![CDATA[d]]><b/>u<c>v</c></a>\r\n"),
    (0x20, 0x00, b"<?xml encoding=\"WINDOWS-1251\"?><a>\xc0\xe1\xe2</a>"),
    (0x00, 0x00, utf16("<?xml encoding=\"UTF-16\"?>\r\n<a k=\"1\">t<&bin n=\"1\">") + b"\x02\0\0\0xy"
     + utf16("<d/></bin></a>", False)),
    (0x80, 0x02, utf16("<a><b>x</b>\u017c\u00f3\u0142w</a>", False)),
    (0x84, 0x03, utf16("<?xml encoding=\"UTF-16\"?><a/>", False)),
    (0x00, 0x01, (ROOT / "sample" / "vorn.dat").read_bytes()),
]

# Documents for the round trip, with its header bytes: byte 0 (end tags optional 1,
# forced UTF-16 2, code page 8/16/24, small output 32, empty attributes 64, empty
# nodes 128), byte 1 (no short form 1, 8-bit output 2, no mark 4, to a string 8).
ROUND_TRIP = [
    (0x00, 0x00, b"<a>x<b></b>y</a><c k=\"1\" e=\"\"/><!-- n &amp; m -->"),
    (0x20, 0x08, b"<r><a>1</a><b x=\"2\"/><![CDATA[q[CDATA[r]]></r>"),
    (0xC0, 0x01, b"<?xml encoding=\"utf-8\"?><a b c=\"\"><d/></a>"),
    (0x01, 0x02, b"<p><br><i>t</i></p>"),
    (0x02, 0x04, utf16("<a>\u017c<b k='v'/></a>", False)),
    (0x00, 0x00, utf16("<a><&bin>", True) + b"\x02\0\0\0xy" + utf16("</bin></a>", False)),
    (0x00, 0x02, (ROOT / "sample" / "vorn.dat").read_bytes()),
]


def vorn_dat(commands, settings=b""):
    return (b"<?xml encoding=\"WINDOWS-1250\"?>\r\n<ver>0</ver>\r\n<Konfiguracja>" + settings
            + b"</Konfiguracja>\r\n<Polecenia>" + commands + b"</Polecenia>\r\n")


def action(typ, fields):
    return (b"<0><Klawisz typ=\"1\"/><Rozkazy><0 typ=\"" + str(typ).encode() + b"\">" + fields
            + b"</0></Rozkazy></0>")


# Hand-made configuration files of the reader's tests.
CONFIGURATIONS = [
    (ROOT / "sample" / "vorn.dat").read_bytes(),
    vorn_dat(b"<0><expanded></expanded><Klawisz typ=\"1\"><dm_Msg>12abc</dm_Msg></Klawisz></0>"
             b"<1><Klawisz typ=\"7\"><int_CzasS>2147483648</int_CzasS></Klawisz></1>"),
    vorn_dat(action(5, b"<cd_Dysk></cd_Dysk><cd_Cmd>2</cd_Cmd><cd_Open>T</cd_Open>")
             + action(13, b"<wos_KolorTla>bialy</wos_KolorTla><wos_Ust><pozH>250</pozH></wos_Ust>")
             + action(14, b"<cz_CzasMS>65537</cz_CzasMS>") + action(16, b"<sbr_Value>200</sbr_Value>")
             + action(0, b"<k_vkCode>-1</k_vkCode><k_OperMapKey>257</k_OperMapKey>")),
    vorn_dat(b"<0><EXPANDED>t</EXPANDED><klawisz TYP=\"0\"><VKCODE>65</VKCODE><scancode>30</scancode></klawisz>"
             b"<rozkazy><0 typ=\"6\"><M_PT.X>3</M_PT.X><m_pt.Y>4</m_pt.Y></0></rozkazy></0>",
             b"<OKIENKO><Ok_Pokazuj>T</Ok_Pokazuj><OK_UST><MARGINES.x>9</MARGINES.x></OK_UST></OKIENKO>"
             b"<pwd><PWD>414243</PWD></pwd>"),
    vorn_dat(b"<x><Klawisz typ=\"1\"><dm_Msg>1</dm_Msg></Klawisz><Warunki><b typ=\"3\"><icb_Blocked>T</icb_Blocked>"
             b"</b><a typ=\"2\"><iv_Nazwa>x</iv_Nazwa><iv_Por>77</iv_Por></a></Warunki>"
             b"<Rozkazy><zz typ=\"9\"><sv_Wart>4</sv_Wart></zz></Rozkazy></x><!-- uwaga -->"),
    vorn_dat(action(12, b"<sct_Tekst>a &amp;lt; b&#9;\xb3\xf3d\x9f</sct_Tekst>"),
             b"<Pwd><Pwd>$H1$1$2$00112233445566778899AABBCCDDEEFF$" + b"00" * 32 + b"</Pwd></Pwd>"),
    vorn_dat(b"<0><Klawisz typ=\"1\"><dm_Msg>7</dm_Msg></Klawisz><Rozkazy><0 typ=\"2\"><r_Path/x>zly</r_Path></0>"
             b"</Rozkazy></0>"),
    utf16("<Polecenia><0><Klawisz typ=\"2\"><p_Nazwa>\u017c\u00f3\u0142w</p_Nazwa></Klawisz></0></Polecenia>"),
    b"<",
]


def identity(path, thread=1234, process=5678, magic=b"VO"):
    record = magic + b"\0" + thread.to_bytes(4, "little") + process.to_bytes(4, "little")
    record += bytes([len(path)]) + path
    return record + b"\0" * (267 - len(record))


IDENTITIES = [
    identity(b"C:\\Program Files\\Vorn\\Vorn.exe"),
    identity(b"C:\\Vorn\\Vorn.exe")[:266],
    identity(b"C:\\Vorn\\Vorn.exe", magic=b"OV"),
    identity(b"C:\\Vorn\\Vorn.exe") + b"\0",
    identity(b"C:\\" + b"\xb3" * 200 + b"\\Vorn.exe"[:52]),
    b"VO",
]

KEY_RECORDS = [
    (65).to_bytes(4, "little") + (30).to_bytes(4, "little") + (0).to_bytes(4, "little") + b"\x01",
    (65).to_bytes(4, "little") + (30).to_bytes(4, "little") + (0x80).to_bytes(4, "little") + b"\x00",
    (162).to_bytes(4, "little") + (29).to_bytes(4, "little") + (0x11).to_bytes(4, "little") + b"\x07",
    (65).to_bytes(4, "little") + (30).to_bytes(4, "little") + (0).to_bytes(4, "little"),
    b"\xff" * 14,
]


# Form-state files as the editor writes them (UTF-16 with its mark), an 8-bit
# one, and damaged ones, for the storage target.
FORM_STATE = (
    "<?xml encoding=\"UTF-16\" parser=\"rvXML\"?>\r\n"
    "<MainForm><FormPos><Width>960</Width><Height>640</Height><Top>100</Top><Left>200</Left><State>0</State>"
    "<SkalaFormy>100</SkalaFormy></FormPos><Comp><od><InitialDir>C:\\Programy\\Pawe\u0142</InitialDir>"
    "<Var>w</Var></od><a><Int>12</Int><I64>-9000000000</I64><Znak>q</Znak></a><b><Enum>alClient</Enum>"
    "<Zbior>[fsBold,fsUnderline]</Zbior><Float>2.5</Float></b></Comp><UserData>"
    "<pcMain_ActivePageIndex>2</pcMain_ActivePageIndex><Nazwa>\u0414\u043e\u043c</Nazwa></UserData></MainForm>\r\n"
    "<PwdForm><FormPos><Left>5</Left><Top>6</Top></FormPos></PwdForm>\r\n")
FORM_STATES = [
    utf16(FORM_STATE),
    FORM_STATE.encode("cp1250", "replace"),
    utf16(FORM_STATE)[:len(utf16(FORM_STATE)) // 2],
    utf16(FORM_STATE.replace("<State>0", "<State>2").replace("<Width>960", "<Width>2147483647")
          .replace("<Left>200", "<Left>-2147483648").replace("<SkalaFormy>100", "<SkalaFormy>1000")),
    utf16(FORM_STATE.replace("<SkalaFormy>100", "<SkalaFormy>30").replace("alClient", "ALTOP")
          .replace("[fsBold,fsUnderline]", "fsItalic nic,,fsBold]").replace("2.5", "1e4000")),
    utf16("<MainForm><Comp><a><Int>x</Int><Znak></Znak></a></Comp><UserData/></MainForm></PwdForm>"),
    # Another form's section without end tags, or holding only what the library
    # leaves out when it writes, or taking in the form's own section.
    b"<MainForm><FormPos><Left>1</Left></FormPos></MainForm><PwdForm><FormPos><x>",
    b"<MainForm><FormPos><Left>1</Left></FormPos></MainForm><PwdForm><FormPos><Left>5</Left><Top>6",
    b"<MainForm><FormPos><Left>1</Left></FormPos></MainForm><PwdForm><FormPos><x></x></FormPos></PwdForm>",
    b"<PwdForm><FormPos><Left>5</Left></FormPos><MainForm><FormPos><Left>1</Left></FormPos></MainForm>",
    # Files read only in part: after the placement, within it, before the form's
    # section, and cut off within a tag.
    b"<MainForm><FormPos><Width>500</Width><Left>40</Left></FormPos><Comp></Zle></Comp></MainForm>"
    b"<PwdForm><FormPos><Left>5</Left></FormPos></PwdForm>",
    b"<MainForm><FormPos><Width>500</Width></Zle><Left>40</Left></FormPos></MainForm>",
    b"<PwdForm></Zle><MainForm><FormPos><Width>500</Width><Left>40</Left></FormPos></MainForm>",
    b"<MainForm><FormPos><Width>500</Width><Left>40</Left></FormPos></MainForm><PwdForm><",
    # An item the library cannot write back as it read it, before the placement.
    b"<MainForm><![a>b<FormPos><Left>1</Left></FormPos></MainForm>",
    b"<MainForm><![a>b<FormPos><Left>1</Left></FormPos></Zle></MainForm>",
]


def clipboard(commands):
    """The clipboard text of commands: vorn.dat's document as UTF-16, without declaration."""
    return utf16("<!--Zmian nale\u017cy dokonywa\u0107 tylko poprzez program VornKonf.-->\r\n<ver>0</ver>\r\n"
                 "<Konfiguracja><Okienko><ok_Pokazuj>F</ok_Pokazuj></Okienko><Pwd></Pwd></Konfiguracja>\r\n"
                 "<Polecenia>" + commands + "</Polecenia>\r\n", False)


PASTED_COMMAND = ("<0><expanded>T</expanded><Klawisz typ=\"0\"><!--Key--><DzialajGdyKompBl>F</DzialajGdyKompBl>"
                  "<vkCode>65</vkCode><ScanCode>30</ScanCode></Klawisz><Warunki><0 typ=\"2\"><!--IfVar-->"
                  "<iv_Nazwa>X</iv_Nazwa><iv_Por>1</iv_Por><iv_Wart>3</iv_Wart></0></Warunki><Rozkazy>"
                  "<0 typ=\"2\"><!--Run--><r_Path>C:\\Programy\\Pawe\u0142\\a.exe</r_Path></0></Rozkazy></0>")


def pasted_and_imported():
    sample = (ROOT / "sample" / "vorn.dat").read_bytes()
    return [
        b"\x00" + clipboard(PASTED_COMMAND),
        b"\x02" + clipboard(PASTED_COMMAND + PASTED_COMMAND.replace("<0>", "<1>", 1)),
        b"\x04" + b"\xff\xfe" + clipboard(PASTED_COMMAND),
        b"\x01" + sample,
        b"\x03" + sample[:len(sample) // 2],
        b"\x01" + sample.replace(b"<Rozkazy>", b"<Rozkazy></Warunki>", 1),
        b"\x00" + clipboard(""),
    ]


def write(target, seeds):
    folder = HERE / "corpus" / target
    shutil.rmtree(folder, ignore_errors=True)
    folder.mkdir(parents=True)
    for data in seeds:
        (folder / hashlib.sha1(data).hexdigest()).write_bytes(data)


def main():
    write("parse_fuzz", [bytes([a, b]) + doc for a, b, doc in DOCUMENTS])
    write("roundtrip_fuzz", [bytes([a, b]) + doc for a, b, doc in ROUND_TRIP])
    write("daneXml_fuzz", CONFIGURATIONS)
    write("id_fuzz", IDENTITIES)
    write("keyrecord_fuzz", KEY_RECORDS)
    write("storage_fuzz", FORM_STATES)
    write("wklej_fuzz", pasted_and_imported())
    # The engine target reads structured choices from any bytes: a few fixed
    # pseudo-random inputs of different lengths start it off.
    rnd = random.Random(6)
    write("engine_fuzz", [bytes(rnd.randrange(256) for _ in range(n)) for n in (16, 64, 200, 500, 1000, 2000)])


if __name__ == "__main__":
    main()
