// The engine's own stylesheet, beneath every page's: what a browser gives each element
// before the page says anything. litehtml ships none, and without one tables run together
// and images vanish.

extern const char* const WebMasterCSS;

// Holds the built-in stylesheet as one string, which the sheet code loads whole or splits into
// single rules to keep those a page's tags need. The splitter cuts at each closing brace, the
// first opening brace and the commas of a selector list, so the text must stay plain rules: no
// at-rules, no commas inside a selector, no braces inside a value. Order matters as well, since of
// equally specific rules the later one wins: a cell of a table with border="0" matches both
// table[border] td and table[border="0"] td, and gets width 0 because that rule stands later.
const char* const WebMasterCSS = R"CSS(
html { display: block; }
head, style, script, title, meta, link, base, noscript, template { display: none; }
body { display: block; margin: 8px; }

address, article, aside, blockquote, center, dd, details, dialog, dir, div, dl, dt,
fieldset, figcaption, figure, footer, form, header, hgroup, hr, legend, main, menu, nav, ol,
p, pre, section, summary, ul { display: block; }

p, dl, multicol, blockquote, figure { margin-top: 1em; margin-bottom: 1em; }
blockquote, figure { margin-left: 40px; margin-right: 40px; }
center { text-align: center; }
address, cite, dfn, em, i, var { font-style: italic; }
b, strong, th { font-weight: bold; }
h1, h2, h3, h4, h5, h6 { display: block; font-weight: bold; }
h1 { font-size: 2em; margin-top: 0.67em; margin-bottom: 0.67em; }
h2 { font-size: 1.5em; margin-top: 0.83em; margin-bottom: 0.83em; }
h3 { font-size: 1.17em; margin-top: 1em; margin-bottom: 1em; }
h4 { margin-top: 1.33em; margin-bottom: 1.33em; }
h5 { font-size: 0.83em; margin-top: 1.67em; margin-bottom: 1.67em; }
h6 { font-size: 0.67em; margin-top: 2.33em; margin-bottom: 2.33em; }

pre, code, kbd, samp, tt { font-family: "Liberation Mono", "DejaVu Sans Mono", monospace; }
pre { white-space: pre; margin-top: 1em; margin-bottom: 1em; }
small { font-size: smaller; }
big { font-size: larger; }
u, ins { text-decoration: underline; }
s, strike, del { text-decoration: line-through; }
nobr { white-space: nowrap; }
br { display: block; }
hr { border-style: inset; border-width: 1px; border-color: #a0a0a0; margin: 0.5em auto; }

/* The engine ignores vertical-align: super and sub; an offset and a line height of one keep
   the line as a browser sets it. */
sup { font-size: smaller; position: relative; top: -0.4em; line-height: 1; }
sub { font-size: smaller; position: relative; top: 0.25em; line-height: 1; }

ul, menu, dir { list-style-type: disc; margin-top: 1em; margin-bottom: 1em; padding-left: 40px; }
ol { list-style-type: decimal; margin-top: 1em; margin-bottom: 1em; padding-left: 40px; }
li { display: list-item; }
ul ul, ol ul { list-style-type: circle; margin-top: 0; margin-bottom: 0; }
ol ol, ul ol { margin-top: 0; margin-bottom: 0; }
ol ul ul, ol ol ul, ul ol ul, ul ul ul { list-style-type: square; }
dd { margin-left: 40px; }

table { display: table; border-collapse: separate; border-spacing: 2px; }
thead { display: table-header-group; vertical-align: middle; }
tbody { display: table-row-group; vertical-align: middle; }
tfoot { display: table-footer-group; vertical-align: middle; }
col { display: table-column; }
colgroup { display: table-column-group; }
tr { display: table-row; vertical-align: inherit; }
td, th { display: table-cell; vertical-align: inherit; padding: 1px; }
th { text-align: center; }
caption { display: table-caption; text-align: center; }
/* The border attribute gives only a width: a browser draws such tables outset, their cells
   inset. */
table[border] { border-style: outset; border-color: #808080; }
table[border] td, table[border] th { border-style: inset; border-color: #808080;
  border-width: 1px; }
table[border="0"] td, table[border="0"] th { border-width: 0; }

img { display: inline-block; }
a:link, a[href] { color: #0000ee; text-decoration: underline; cursor: pointer; }
input, select, button, textarea { display: inline-block; }
)CSS";
