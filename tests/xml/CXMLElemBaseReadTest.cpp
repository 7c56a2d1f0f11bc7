// CXMLElemBaseReadTest.cpp: reading elements: walking children, paths, attributes, values.
#include "XmlTestSupport.h"

#include <gtest/gtest.h>

#include <clocale>
#include <limits>
#include <string>
#include <vector>

using krd::test::LoadDocument;
using krd::test::RootOf;

namespace {

// Walks with begin(), operator!= against end() and the handle's ++, so the result lists only
// element children in document order. Text, comments and processing instructions are skipped, as
// the first walk test checks.
std::vector<std::string> NamesOfChildren(const CXMLElemBase& parent) {
    std::vector<std::string> names;
    for (CXMLElemBase child = parent.begin(); child != parent.end(); child++)
        names.push_back(child.name().GetString());
    return names;
}

/// Sets LC_NUMERIC for the test's lifetime.
class NumericLocale {
public:
    // The current locale name is copied into a std::string before switching, because the pointer
    // setlocale returns may be overwritten by the next setlocale call. m_ok records whether the
    // requested locale exists on this machine, so the test can stop instead of silently running in
    // the wrong locale.
    explicit NumericLocale(const char* name) : m_old(std::setlocale(LC_NUMERIC, nullptr)) {
        m_ok = std::setlocale(LC_NUMERIC, name) != nullptr;
    }
    // Restores the saved locale, so each loop iteration and each later test starts from the
    // numeric locale that was active before.
    ~NumericLocale() { std::setlocale(LC_NUMERIC, m_old.c_str()); }
    bool ok() const { return m_ok; }

private:
    std::string m_old;
    bool m_ok = false;
};

} // namespace

TEST(CXMLElemBaseWalk, VisitsOnlyElementChildrenInOrder) {
    // The root has seven child nodes: text, comment, processing instruction, a, text, b, text.
    // Only a and b are elements, which sets count against what the walk yields.
    const auto doc = LoadDocument("<r>text<!--c--><?pi x?><a/>more<b><inner/></b>tail</r>");
    const CXMLElemBase root = RootOf(doc);
    EXPECT_EQ(NamesOfChildren(root), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(root.count, 7); // every child node counts, whatever its type
    EXPECT_TRUE(root.hasChildren());
    // An element with no child nodes at all reports no children.
    EXPECT_FALSE(root.subnode("a").hasChildren());
}

TEST(CXMLElemBaseWalk, StepReturnsTheAdvancedPositionAndStopsAtTheEnd) {
    // Child positions count every node. The first comment is 0, a is 1, the second comment is 2
    // and b is 3, so begin() lands on index 1.
    const auto doc = LoadDocument("<r><!--c--><a/><!--d--><b/></r>");
    const CXMLElemBase root = RootOf(doc);
    CXMLElemBase walker = root.begin();
    EXPECT_EQ(walker.index, 1);
    EXPECT_EQ(walker.name(), "a");
    // Unlike built-in postfix increment, the handle's ++ returns the advanced position: stepped is
    // already b, not the old a.
    const CXMLElemBase stepped = walker++;
    EXPECT_EQ(stepped.name(), "b");
    EXPECT_EQ(stepped.index, 3);
    // Stepping past the last element leaves a handle with a null element, and that handle compares
    // equal to end().
    walker++;
    EXPECT_EQ(walker.element, nullptr);
    EXPECT_FALSE(walker != root.end());
}

TEST(CXMLElemBaseWalk, EmptyHandleAndChildlessElementHaveNothingToWalk) {
    const CXMLElemBase empty;
    // A default-constructed handle has no element, so its begin() is already its end().
    EXPECT_EQ(empty.begin().element, nullptr);
    EXPECT_FALSE(empty.begin() != empty.end());
    const auto doc = LoadDocument("<r>only text</r>");
    EXPECT_TRUE(NamesOfChildren(RootOf(doc)).empty());
    EXPECT_FALSE(RootOf(doc).hasChildren());
}

TEST(CXMLElemBasePath, CollectsEveryMatchAtEveryDepthWithoutRegardToCase) {
    // Matching b/B elements sit under both a and A, three in all, so the path lookup must check
    // every branch and ignore case in each step.
    const auto doc = LoadDocument("<r><a><b n='1'/></a><A><b n='2'/><x/><B n='3'/></A></r>");
    const CXMLElemBase root = RootOf(doc);
    CXMLElemBaseArray found;
    root.subnodes("a\\b", found);
    ASSERT_EQ(found.GetSize(), 3);
    EXPECT_EQ(found[0].attr("n"), "1");
    EXPECT_EQ(found[1].attr("n"), "2");
    EXPECT_EQ(found[2].attr("n"), "3");
    // subnode returns only the first match in document order. Even a differently cased path finds
    // n='1', not the 'B' under 'A'.
    EXPECT_EQ(root.subnode("A\\B").attr("n"), "1");

    CXMLElemBaseArray none;
    root.subnodes("\\a\\b", none); // a leading backslash makes the whole path one name
    EXPECT_EQ(none.GetSize(), 0);
    // A path whose last step matches nothing gives an empty handle. So does any path looked up on
    // an empty handle.
    EXPECT_EQ(root.subnode("a\\missing").element, nullptr);
    EXPECT_EQ(CXMLElemBase().subnode("a").element, nullptr);
}

TEST(CXMLElemBasePath, SubnodesAppendsToWhatTheArrayHolds) {
    const auto doc = LoadDocument("<r><a/><a/></r>");
    CXMLElemBaseArray found;
    RootOf(doc).subnodes("a", found);
    RootOf(doc).subnodes("a", found);
    // subnodes appends without clearing the array, so two calls that each find 2 elements leave 4.
    EXPECT_EQ(found.GetSize(), 4);
}

TEST(CXMLElemBaseAttributes, IntegerTable) {
    // The default 55 differs from every parsed value, so the table can tell "default returned"
    // apart from "parsed as 0".
    const auto doc = LoadDocument("<r a='12' b='12x' c='' d=' -7' e='+3' f='99999999999' "
                                  "g='-99999999999' h='12 '/>");
    const CXMLElemBase root = RootOf(doc);
    struct Case {
        const char* name;
        LONG expected;
    };
    const Case cases[] = {
        {"a", 12},
        {"b", 55}, // text after the number: the default
        {"c", 0},  // empty reads as 0, not as the default
        {"absent", 0},
        {"d", -7}, // leading blanks and a sign are fine
        {"e", 3},
        {"f", std::numeric_limits<LONG>::max()}, // a 32-bit long saturates
        {"g", std::numeric_limits<LONG>::min()},
        {"h", 55}, // a trailing blank is text after the number
    };
    // Streaming the attribute name into each expectation labels which row failed.
    for (const Case& c : cases)
        EXPECT_EQ(root.attrInt(c.name, 55), c.expected) << c.name;
}

TEST(CXMLElemBaseAttributes, BooleanTable) {
    // Only true/false, in any letter case, are read as booleans. "1" gives back the default,
    // whichever default is passed, as the two checks on c show.
    const auto doc = LoadDocument("<r a='TRUE' b='false' c='1' d='yes' e=''/>");
    const CXMLElemBase root = RootOf(doc);
    EXPECT_TRUE(root.attrBool("a", false));
    EXPECT_FALSE(root.attrBool("b", true));
    EXPECT_TRUE(root.attrBool("c", true));
    EXPECT_FALSE(root.attrBool("c", false));
    EXPECT_TRUE(root.attrBool("d", true));
    EXPECT_TRUE(root.attrBool("e", true));
    EXPECT_FALSE(root.attrBool("absent", false));
}

TEST(CXMLElemBaseAttributes, DoubleAcceptsBothSeparatorsInEitherLocale) {
    // The values are checked under the C locale and under a German locale, whose decimal separator
    // is a comma. Both spellings must give 1.5 in both locales, so parsing does not depend on
    // LC_NUMERIC.
    const auto doc = LoadDocument("<r point='1.5' comma='1,5' bad='1.5x' empty='' exp='2.5e3'/>");
    const CXMLElemBase root = RootOf(doc);
    for (const char* locale : {"C", "de_DE.UTF-8"}) {
        NumericLocale numeric(locale);
        ASSERT_TRUE(numeric.ok()) << locale;
        EXPECT_DOUBLE_EQ(root.attrDouble("point", 9.0), 1.5) << locale;
        EXPECT_DOUBLE_EQ(root.attrDouble("comma", 9.0), 1.5) << locale;
        EXPECT_DOUBLE_EQ(root.attrDouble("exp", 9.0), 2500.0) << locale;
        // Trailing text gives the default 9.0. An empty or absent attribute gives 0.0, not the
        // default.
        EXPECT_DOUBLE_EQ(root.attrDouble("bad", 9.0), 9.0) << locale;
        EXPECT_DOUBLE_EQ(root.attrDouble("empty", 9.0), 0.0) << locale;
        EXPECT_DOUBLE_EQ(root.attrDouble("absent", 9.0), 0.0) << locale;
    }
}

TEST(CXMLElemBaseAttributes, GetAttrTellsAbsentFromEmpty) {
    const auto doc = LoadDocument("<r empty='' full='x &amp; y'/>");
    const CXMLElemBase root = RootOf(doc);
    // value starts with stale text so the test shows that GetAttr overwrites its output in every
    // case, including the absent one, where it is cleared.
    CString value = "stale";
    // The return value tells presence, not content: an empty attribute still returns 1. The &amp;
    // entity comes back decoded.
    EXPECT_EQ(root.GetAttr("empty", value), 1);
    EXPECT_EQ(value, "");
    EXPECT_EQ(root.GetAttr("full", value), 1);
    EXPECT_EQ(value, "x & y");
    value = "stale";
    EXPECT_EQ(root.GetAttr("absent", value), 0);
    EXPECT_EQ(value, "");
    // An empty handle reports the attribute as absent.
    EXPECT_EQ(CXMLElemBase().GetAttr("full", value), 0);
}

TEST(CXMLElemBaseValues, TextOfSubnodesLosesOnlyLineBreaksAtTheEnds) {
    // After parsing, t holds "\n x \n". Only the line breaks at both ends are removed, and the
    // inner spaces stay. In u the text starts and ends with a tab, so stripping stops at once and
    // the inner line breaks survive.
    const auto doc = LoadDocument("<r><t>\r\n x \r\n</t><u>\t\n a\nb \t</u></r>");
    const CXMLElemBase root = RootOf(doc);
    // The parser turns CR LF into LF, as every XML reader must.
    EXPECT_EQ(root.GetSubnodeAsText("t"), " x ");
    EXPECT_EQ(root.GetSubnodeAsText("u"), "\t\n a\nb \t");
    EXPECT_EQ(root.GetSubnodeAsText("missing"), "");
    EXPECT_EQ(CXMLElemBase().GetSubnodeAsText("t"), "");
}

TEST(CXMLElemBaseValues, ValIsTheTextOfAllDescendants) {
    const auto doc = LoadDocument("<r><v>a<i>b</i><![CDATA[<c>]]>&lt;d&gt;</v></r>");
    // val joins plain text, the text of nested elements, CDATA content and decoded entities, in
    // document order.
    EXPECT_EQ(RootOf(doc).subnode("v").val(), "ab<c><d>");
    EXPECT_EQ(CXMLElemBase().val(), "");
}

TEST(CXMLElemBaseText, CharactersBeyondWindows1252ReadAsQuestionMarks) {
    // ä, the euro sign (0x80 in Windows-1252), the Greek Omega and an emoji.
    const auto doc = LoadDocument("<r n='\xC3\xA4\xE2\x82\xAC'>\xCE\xA9 \xF0\x9F\x98\x80 "
                                  "\xC3\x9F</r>");
    const CXMLElemBase root = RootOf(doc);
    // Both characters of the attribute fit in a single byte each. In the element text, the two
    // that do not fit each become '?', and the last one fits.
    EXPECT_EQ(root.attr("n"), "\xE4\x80");
    EXPECT_EQ(root.val(), "? ? \xDF");
}
