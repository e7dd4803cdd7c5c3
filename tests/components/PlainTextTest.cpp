#include "components/functions/PlainText.h"

#include "tests/common/Testing.h"

TEST(PlainText, IsWhatAReaderSeesOfAnHtmlFile) {
    const std::pair<const char*, const wchar_t*> cases[] = {
        {"<!DOCTYPE html><TITLE>t</TITLE><style>p > b {}</Style><!-- a > b --><H1 id=x>Head</H1>\n<p>Text</p>",
         L"Head\r\n\r\nText"},
        {"  one\n   t<b>w</b>o<br/>three <ul><li>four<li>five</ul>", L"one two\r\nthree\r\nfour\r\nfive"},
        {"&lt;p&gt; &amp;amp; &#65;&#x42; R&D; a & b", L"<p> &amp; AB R&D; a & b"},
        {"\xEF\xBB\xBFm\xC3\xA5l", L"m\u00E5l"},
        {"m\xE5l", L"m\u00E5l"},
        {"cut <", L"cut"},
        {"cut <script>off", L"cut"},
    };
    for (const auto& [html, text] : cases) EXPECT_EQ(PlainTextOfHtml(html), text) << html;
}
