// The property-list reader the browser build loads particle descriptions
// with: what it reads and refuses, and that it reads every packaged
// description as the desktop's XML library does.
#include <map>
#include <string>
#include <vector>

#include "engine/FileUtils.h"
#include "engine/Plist.h"
#include "tests/support/Files.h"
#include "tests/support/Playroom.h"

#ifdef PLAYROOM_HAVE_PUGIXML
#include <pugixml.hpp>
#endif

namespace {

using Dict = std::map<std::string, std::string>;

std::vector<unsigned char> bytes(const std::string& s) { return {s.begin(), s.end()}; }

bool read(const std::string& text, Dict& out) { return engine::readPlistDict(bytes(text), out); }

TEST(Plist, ReadsTheTopLevelDictionary) {
    struct Case {
        const char* what;
        std::string text;
        Dict expect;
    } cases[] = {
        {"a particle description's shape",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
         "<!-- a comment -->\n<plist version=\"1.0\">\n<dict>\n"
         "  <key>maxParticles</key><real>14</real>\n"
         "  <key>textureFileName</key><string>spark.png</string>\n"
         "  <key>duration</key>\n  <real> -1 </real>\n"
         "</dict>\n</plist>\n",
         {{"maxParticles", "14"}, {"textureFileName", "spark.png"}, {"duration", " -1 "}}},
        {"entities, character references and CDATA",
         "<plist><dict><key>a&amp;b</key><string>&lt;x&gt; &quot;q&quot; &apos;s&apos; &#65;&#x42; &#233;</string>"
         "<key>c</key><string><![CDATA[1 < 2 & 3]]></string></dict></plist>",
         {{"a&b", "<x> \"q\" 's' AB \xC3\xA9"}, {"c", "1 < 2 & 3"}}},
        {"an unknown entity stays as written", "<plist><dict><key>k</key><string>&nbsp;&amp</string></dict></plist>",
         {{"k", "&nbsp;&amp"}}},
        {"empty values, nested containers, a key without value",
         "<plist><dict><key>on</key><true/><key>list</key><array><real>1</real></array>"
         "<key>sub</key><dict><key>x</key><real>2</real></dict><key>last</key></dict></plist>",
         {{"on", ""}, {"list", ""}, {"sub", ""}}},
        {"the later of two equal keys", "<plist><dict><key>a</key><real>1</real><key>a</key><real>2</real></dict></plist>",
         {{"a", "2"}}},
        {"a byte order mark, comments inside, single quotes",
         "\xEF\xBB\xBF<plist version='1.0'><dict><!-- c --><key>a</key><!-- c --><real>3<!-- c --></real></dict></plist>",
         {{"a", "3"}}},
        {"an empty dictionary", "<plist><dict/></plist>", {}},
    };
    for (const Case& c : cases) {
        Dict out{{"stale", "value"}};
        ASSERT_TRUE(read(c.text, out)) << c.what;
        EXPECT_EQ(out, c.expect) << c.what;
    }
}

TEST(Plist, RefusesWhatIsNoWellFormedPropertyList) {
    const char* cases[] = {
        "",
        "not xml at all",
        "<plist><dict><key>a</key><real>1</real></dict>",               // unclosed root
        "<plist><dict><key>a</key><real>1</dict></plist>",               // mismatched tag
        "<plist><dict><key>a</key><real>1</real></dict></plist><x/>",    // two roots
        "<plist><dict><key>a</key><string>x<!-- open</string></dict></plist>",
        "<plist><dict><key>a</key><string><![CDATA[x</string></dict></plist>",
        "<plist><dict a=1></dict></plist>",                              // unquoted attribute
        "<dict><key>a</key><real>1</real></dict>",                       // no plist
        "<plist><array><real>1</real></array></plist>",                  // no dictionary
    };
    for (const char* text : cases) {
        Dict out{{"kept", "yes"}};
        EXPECT_FALSE(read(text, out)) << text;
        EXPECT_EQ(out, (Dict{{"kept", "yes"}})) << text;
    }
    // Deep nesting is refused rather than followed down the stack.
    std::string deep = "<plist><dict><key>a</key>";
    for (int i = 0; i < 100000; ++i) deep += "<array>";
    Dict out;
    EXPECT_FALSE(read(deep, out));
}

#ifdef PLAYROOM_HAVE_PUGIXML
// The desktop's reading of a description, as the particle loader does it.
bool readWithPugixml(const std::vector<unsigned char>& data, Dict& out) {
    pugi::xml_document doc;
    if (!doc.load_buffer(data.data(), data.size())) return false;
    pugi::xml_node dict = doc.child("plist").child("dict");
    if (!dict) return false;
    for (pugi::xml_node k = dict.child("key"); k; k = k.next_sibling("key")) {
        pugi::xml_node v = k.next_sibling();
        if (!v) break;
        out[k.child_value()] = v.child_value();
    }
    return true;
}

TEST(Plist, ReadsEveryPackagedDescriptionAsTheDesktopDoes) {
    std::vector<std::string> names;
    for (const std::string& n : testsupport::listDir(testsupport::assetDir()))
        if (n.size() > 6 && n.compare(n.size() - 6, 6, ".plist") == 0) names.push_back(n);
    ASSERT_FALSE(names.empty()) << "no particle descriptions in " << testsupport::assetDir();
    for (const std::string& n : names) {
        auto data = engine::FileUtils::readFile(testsupport::assetDir() + "/" + n, engine::FileKind::Particles);
        ASSERT_TRUE(data) << n;
        Dict ours, theirs;
        ASSERT_TRUE(engine::readPlistDict(*data, ours)) << n;
        ASSERT_TRUE(readWithPugixml(*data, theirs)) << n;
        EXPECT_EQ(ours, theirs) << n;
        EXPECT_GT(ours.count("maxParticles"), 0u) << n;
    }
}
#endif

}  // namespace
