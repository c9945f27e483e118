// Skyvane.kml, byte for byte.
#include <gtest/gtest.h>

#include <filesystem>

#include "base/values.h"
#include "online/kml_file.h"
#include "support/online_fixture.h"

using namespace skyvane;
using skyvane::test::readFile;

namespace {

constexpr const char* Logo = "https://logo.example.net";

// The expected file, written with LF here (the description's line breaks too); the file has
// CR LF after every line.
std::string withCrLf(std::string_view lines) {
    std::string out;
    for (char c : lines) {
        // Every LF becomes CR LF, including those inside the substituted description text. A
        // description written here with "\n" therefore expects CR LF in the file, just as the
        // template's own lines do.
        if (c == '\n') out += "\r\n";
        else out.push_back(c);
    }
    return out;
}

// Each coordinate appears twice: in LookAt as longitude and latitude attributes, and in
// coordinates as "lon,lat,2". The description sits inside CDATA and the name is placed as given,
// so callers pass the text as it should appear after any escaping.
std::string expectedDocument(const std::string& lat, const std::string& lon, const std::string& desc,
                             const std::string& name) {
    return withCrLf(R"(<?xml version="1.0" encoding="utf-8"?>
<kml xmlns="http://earth.google.com/kml/2.0">
<Document>
 <visibility>1</visibility>
      <ScreenOverlay>
         <name>Skyvane Logo</name>
          <Icon>
            <href>https://logo.example.net/bilder/globemark.gif</href>
          </Icon>
         <overlayXY x="0.1" y="0.8" xunits="fraction" yunits="fraction" />
         <screenXY x="0.05" y="0.95" xunits="fraction" yunits="fraction" />
         <size x="0" y="0" xunits="fraction" yunits="fraction" />
     </ScreenOverlay>
     <LookAt longitude=")" + lon + R"(" latitude=")" + lat + R"(" range="1000" tilt="54" heading="-35" />
     <Placemark>
       <description><![CDATA[)" + desc + R"(]]></description>
       <name>)" + name + R"(</name>
       <visibility>1</visibility>
       <Style>
         <IconStyle>
           <Icon>
             <href>root://icons/palette-4.png</href>
             <y>192</y>
             <x>224</x>
             <w>32</w>
             <h>32</h>
           </Icon>
         </IconStyle>
       </Style>
       <Point>
         <extrude>1</extrude>
         <altitudeMode>relativeToGround</altitudeMode>
         <coordinates>)" + lon + "," + lat + R"(,2</coordinates>
       </Point>
     </Placemark>
</Document>
</kml>
)");
}

// Rows 95 and 96 of TextColumn are the description and name templates. With the values {lat, lon,
// 87, 520.5, "24.12.2024", "14:03:22"}, #1 is the speed, #2 the rounded altitude, #3 the date and
// #4 the time. In row 96, every placeholder expands to nothing, which gives "My position".
class KmlFileTest : public ::testing::Test {
protected:
    KmlFileTest() {
        texts.cells[95][TextColumn] = "Speed #1 km/h\r\nAltitude #2 m\r\n#3 #4#5";
        texts.cells[96][TextColumn] = "My #1position#2#3#4#5";
    }
    // The decimal separator outlives a test, so it is put back to a point for whatever runs next.
    void TearDown() override { setDecimalSeparator('.'); }

    // The write must report success. The return holds the file's bytes as read back, so callers
    // compare whole documents.
    std::optional<std::string> write(const KmlValues& values) {
        EXPECT_EQ(WriteKmlFile(path, values, texts, Logo), true);
        return readFile(path);
    }

    test::TempFolder folder;
    // Following FileIsNamedInTheProgramFolder, this is the temporary folder plus "/Skyvane.kml".
    std::string path = KmlFilePath(folder.path().string());
    LanguageTable texts;
};

TEST_F(KmlFileTest, FileIsNamedInTheProgramFolder) {
    EXPECT_EQ(KmlFilePath("/home/anna/.local/share/skyvane"), "/home/anna/.local/share/skyvane/Skyvane.kml");
}

// Both cases run under both separators, and the expected text always has a point. The file's
// numbers are therefore independent of the locale separator. The altitude rounds half to even:
// 520.5 gives 520 and -3.5 gives -4.
TEST_F(KmlFileTest, PositionsByteForByteUnderBothSeparators) {
    const struct {
        const char* legend;
        KmlValues values;
        const char* lat;
        const char* lon;
        const char* desc;
    } cases[] = {
        {"north east, altitude half rounds to even", {48.1234566666667, 11.5, 87, 520.5, "24.12.2024", "14:03:22"},
         "48.1234566666667", "11.5", "Speed 87 km/h\nAltitude 520 m\n24.12.2024 14:03:22"},
        {"south west, negative altitude", {-33.9, -18.4, 0, -3.5, "1/2/25", "9:05:00 AM"},
         "-33.9", "-18.4", "Speed 0 km/h\nAltitude -4 m\n1/2/25 9:05:00 AM"},
    };
    for (const char separator : {',', '.'}) {
        // The separator changes before each round of cases, so every case is written once with ','
        // and once with '.'.
        setDecimalSeparator(separator);
        for (const auto& c : cases) {
            const auto file = write(c.values);
            ASSERT_TRUE(file) << c.legend;
            EXPECT_EQ(*file, expectedDocument(c.lat, c.lon, c.desc, "My position"))
                << c.legend << ", separator " << separator;
        }
    }
}

// Row 95 here has no line break, so only the template's own lines count. From the XML declaration
// to </kml> there are 37 of them, and each must end in CR LF.
TEST_F(KmlFileTest, EveryLineEndsInCrLf) {
    texts.cells[95][TextColumn] = "#1 km/h";
    const auto file = write({48.5, 11.5, 50, 500, "d", "t"});
    ASSERT_TRUE(file);
    int lines = 0;
    for (std::size_t i = 0; i < file->size(); ++i) {
        if ((*file)[i] != '\n') continue;
        ++lines;
        EXPECT_TRUE(i > 0 && (*file)[i - 1] == '\r') << "line " << lines;
    }
    EXPECT_EQ(lines, 37);
    // The last line also ends in CR LF; the file does not stop right after the closing tag.
    EXPECT_EQ(file->substr(file->size() - 8), "</kml>\r\n");
}

// The second file must equal a fresh document exactly. Writing replaces the earlier content rather
// than adding to it.
TEST_F(KmlFileTest, SecondWriteReplacesTheFirst) {
    ASSERT_TRUE(write({48.1234566666667, 11.5, 87, 520, "a", "b"}));
    const auto second = write({-33.9, -18.4, 12, 7, "c", "d"});
    ASSERT_TRUE(second);
    EXPECT_EQ(*second, expectedDocument("-33.9", "-18.4", "Speed 12 km/h\nAltitude 7 m\nc d", "My position"));
}

// A latitude or longitude of exactly 0 counts as no position. WriteKmlFile then returns false and
// creates no file at all.
TEST_F(KmlFileTest, NoPositionWritesNothing) {
    const struct {
        const char* legend;
        double lat, lon;
    } cases[] = {{"on the equator", 0, 11.5}, {"on the prime meridian", 48.5, 0}};
    for (const auto& c : cases) {
        EXPECT_FALSE(WriteKmlFile(path, {c.lat, c.lon, 50, 500, "d", "t"}, texts, Logo)) << c.legend;
        EXPECT_FALSE(std::filesystem::exists(path)) << c.legend;
    }
}

// Row 95 mixes code-page bytes with the line-break mark. In the file, the text is UTF-8, the mark
// becomes a line break, and #2 and #1 take the altitude 100 and the speed 30 in the order the row
// gives.
TEST_F(KmlFileTest, LanguageTextsAreWrittenAsUtf8) {
    texts.cells[95][TextColumn] = "H\xF6he #2 m\xB5#1 km/h";
    texts.cells[96][TextColumn] = "Meine Stra\xDF" "e";
    const auto file = write({48.5, 11.5, 30, 100, "", ""});
    ASSERT_TRUE(file);
    EXPECT_EQ(*file, expectedDocument("48.5", "11.5", "H\xC3\xB6he 100 m\n30 km/h", "Meine Stra\xC3\x9F" "e"));
}

// A "]]>" inside the description is split across two CDATA sections so the first one does not end
// early. In the name, &, < and > become entities.
TEST_F(KmlFileTest, TextsCannotBreakTheXml) {
    texts.cells[95][TextColumn] = "a]]>b";
    texts.cells[96][TextColumn] = "Tom & Jerry <home>";
    const auto file = write({48.5, 11.5, 30, 100, "", ""});
    ASSERT_TRUE(file);
    EXPECT_NE(file->find("<description><![CDATA[a]]]]><![CDATA[>b]]></description>"), std::string::npos);
    EXPECT_NE(file->find("<name>Tom &amp; Jerry &lt;home&gt;</name>"), std::string::npos);
}

// A file in a folder that does not exist gives false; the writer does not create the folder.
TEST_F(KmlFileTest, UnwritableFileReportsFailure) {
    const std::string inMissingFolder = (folder.path() / "missing" / "Skyvane.kml").string();
    EXPECT_FALSE(WriteKmlFile(inMissingFolder, {48.5, 11.5, 30, 100, "", ""}, texts, Logo));
}

}  // namespace
