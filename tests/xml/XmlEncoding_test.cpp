/*
 * Checks the charset table against its own lookup and against the platform converter. It also
 * tests the two scanners that take an encoding name from an XML declaration or from an HTML meta
 * tag.
 */
#include "xml/XmlEncoding.h"

#include "platform/TextCodec.h"

#include <gtest/gtest.h>

using namespace clavora;

TEST(XmlEncoding, EveryTableEntryIsUsable)
{
    // Each entry's name must look up to that same entry, and each Iconv entry's converter name
    // must turn plain ASCII markup into identical UTF-8.
    for (const XmlCharsetName& entry : XmlCharsetTable()) {
        SCOPED_TRACE(std::string(entry.name));
        EXPECT_EQ(FindXmlCharset(entry.name), &entry);
        if (entry.charset != XmlCharset::Iconv)
            continue;
        CharsetConversion out;
        ASSERT_TRUE(ConvertCharset("<r a=\"1\"/>", entry.iconvName, "UTF-8", out));
        EXPECT_EQ(out.text, "<r a=\"1\"/>");
    }
    EXPECT_NE(FindXmlCharset("GB2312"), nullptr);
    // A name that is not in the table gives null.
    EXPECT_EQ(FindXmlCharset("UTF-7"), nullptr);
}

TEST(XmlEncoding, FindsDeclaredAndMetaNames)
{
    EXPECT_EQ(DeclaredEncoding("<?xml version=\"1.0\" encoding=\"GBK\"?><r/>"), "GBK");
    EXPECT_EQ(DeclaredEncoding("  <?xml version='1.0' encoding = 'utf-8' ?>"), "utf-8");
    // Only the encoding attribute of the <?xml declaration counts; the same attribute on an
    // element or on another processing instruction does not.
    EXPECT_EQ(DeclaredEncoding("<?xml version=\"1.0\"?><r encoding=\"GBK\"/>"), "");
    EXPECT_EQ(DeclaredEncoding("<?xml-stylesheet encoding=\"GBK\"?>"), "");
    EXPECT_EQ(DeclaredEncoding("<r/>"), "");
    EXPECT_EQ(MetaCharset("<html><META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=Big5\">"), "Big5");
    EXPECT_EQ(MetaCharset("<html><meta charset=\"utf-8\"/>"), "utf-8");
    // A charset attribute outside a meta tag is ignored.
    EXPECT_EQ(MetaCharset("<html><meta name=\"x\"><body charset=\"gbk\">"), "");
}
