<?xml version="1.0"?>
<!--
  Framed HTML: the DocBook chunked pages plus, in the working folder,
  "index.html" (a frameset: the table of contents "toc.html" on the left,
  the first page in the content frame) and "toc.html" (the whole table of
  contents as nested lists; chapters open and close with a click on their
  icon; the entry clicked last is shown in the active colours).
  The icons are expected in "img/" beside the pages.
-->
<xsl:stylesheet xmlns:xsl="http://www.w3.org/1999/XSL/Transform" xmlns:exsl="http://exslt.org/common"
                exclude-result-prefixes="exsl" version="1.0">

<xsl:import href="../html/chunk.xsl"/>
<xsl:import href="../vellumor/chunk.xsl"/>

<!-- The frameset takes "index.html"; the book's own page is the first page of the content frame. -->
<xsl:param name="root.filename" select="'start'"/>
<xsl:param name="chunker.output.encoding" select="'UTF-8'"/>

<!-- Colours of the table-of-contents entries: RRGGBB, with or without "#". -->
<xsl:param name="toc.inactive.color" select="'000000'"/>
<xsl:param name="toc.inactive.bgcolor" select="'FFFFFF'"/>
<xsl:param name="toc.active.color" select="'FFFFFF'"/>
<xsl:param name="toc.active.bgcolor" select="'000080'"/>

<xsl:variable name="webhelp.content.frame" select="'content'"/>
<xsl:variable name="webhelp.icon.closed" select="'img/chapter_c.gif'"/>
<xsl:variable name="webhelp.icon.open" select="'img/chapter_e.gif'"/>
<xsl:variable name="webhelp.icon.topic" select="'img/topic.gif'"/>

<!-- Extra head content of "toc.html"; a customisation layer puts its style sheet here. -->
<xsl:template name="toc.user.head.content"/>

<xsl:template match="*" mode="process.root">
  <xsl:apply-imports/>
  <xsl:variable name="first.page">
    <xsl:call-template name="href.target">
      <xsl:with-param name="object" select="."/>
    </xsl:call-template>
  </xsl:variable>
  <xsl:call-template name="webhelp.frameset">
    <xsl:with-param name="first.page" select="$first.page"/>
  </xsl:call-template>
  <xsl:call-template name="webhelp.toc">
    <xsl:with-param name="first.page" select="$first.page"/>
  </xsl:call-template>
</xsl:template>

<xsl:template name="webhelp.book.title">
  <xsl:apply-templates select="." mode="object.title.markup.textonly"/>
</xsl:template>

<xsl:template name="webhelp.frameset">
  <xsl:param name="first.page"/>
  <xsl:call-template name="write.chunk">
    <xsl:with-param name="filename" select="concat($chunk.base.dir, 'index', $html.ext)"/>
    <xsl:with-param name="doctype-public" select="'-//W3C//DTD HTML 4.01 Frameset//EN'"/>
    <xsl:with-param name="doctype-system" select="'http://www.w3.org/TR/html4/frameset.dtd'"/>
    <xsl:with-param name="content">
      <html>
        <head>
          <title><xsl:call-template name="webhelp.book.title"/></title>
        </head>
        <frameset cols="25%,*">
          <frame name="toc" src="toc{$html.ext}"/>
          <frame name="{$webhelp.content.frame}" src="{$first.page}"/>
          <noframes>
            <body>
              <p><a href="{$first.page}"><xsl:call-template name="webhelp.book.title"/></a></p>
            </body>
          </noframes>
        </frameset>
      </html>
    </xsl:with-param>
  </xsl:call-template>
</xsl:template>

<!-- "#" in front of a colour given as bare RRGGBB. -->
<xsl:template name="webhelp.css.color">
  <xsl:param name="color"/>
  <xsl:if test="not(starts-with($color, '#'))">#</xsl:if>
  <xsl:value-of select="$color"/>
</xsl:template>

<xsl:template name="webhelp.toc.colors">
  <xsl:param name="selector"/>
  <xsl:param name="color"/>
  <xsl:param name="bgcolor"/>
  <xsl:value-of select="$selector"/>
  <xsl:text>{color: </xsl:text>
  <xsl:call-template name="webhelp.css.color">
    <xsl:with-param name="color" select="$color"/>
  </xsl:call-template>
  <xsl:text>; background-color: </xsl:text>
  <xsl:call-template name="webhelp.css.color">
    <xsl:with-param name="color" select="$bgcolor"/>
  </xsl:call-template>
  <xsl:text>}&#10;</xsl:text>
</xsl:template>

<xsl:template name="webhelp.toc">
  <xsl:param name="first.page"/>
  <xsl:call-template name="write.chunk">
    <xsl:with-param name="filename" select="concat($chunk.base.dir, 'toc', $html.ext)"/>
    <xsl:with-param name="doctype-public" select="''"/>
    <xsl:with-param name="doctype-system" select="''"/>
    <xsl:with-param name="content">
      <html>
        <head>
          <title><xsl:call-template name="webhelp.book.title"/></title>
          <xsl:call-template name="toc.user.head.content"/>
          <!-- After the user's rules, so that the entry colours win over their "a" rules. -->
          <style type="text/css">
            <xsl:call-template name="webhelp.toc.colors">
              <xsl:with-param name="selector" select="'a.entry, a.entry:visited'"/>
              <xsl:with-param name="color" select="$toc.inactive.color"/>
              <xsl:with-param name="bgcolor" select="$toc.inactive.bgcolor"/>
            </xsl:call-template>
            <xsl:call-template name="webhelp.toc.colors">
              <xsl:with-param name="selector" select="'a.active, a.active:visited'"/>
              <xsl:with-param name="color" select="$toc.active.color"/>
              <xsl:with-param name="bgcolor" select="$toc.active.bgcolor"/>
            </xsl:call-template>
            <xsl:text>img{border: 0; vertical-align: middle}&#10;</xsl:text>
            <xsl:text>div.toc{margin-left: 0}&#10;</xsl:text>
          </style>
          <script type="text/javascript">
            <xsl:text>
var activeEntry = null;
// Shows or hides the entries below a chapter and shows its open or closed icon.
function setOpen(chapter, open) {
  for (var node = chapter.firstChild; node; node = node.nextSibling) {
    if (node.nodeName == "DIV")
      node.style.display = open ? "" : "none";
  }
  var icon = chapter.getElementsByTagName("IMG")[0];
  icon.src = open ? "</xsl:text><xsl:value-of select="$webhelp.icon.open"/><xsl:text>" : "</xsl:text>
            <xsl:value-of select="$webhelp.icon.closed"/><xsl:text>";
  chapter.setAttribute("data-open", open ? "yes" : "no");
}
function toggle(symbol) {
  var chapter = symbol.parentNode;
  setOpen(chapter, chapter.getAttribute("data-open") != "yes");
  return false;
}
// The entry clicked last shows the active colours; its chapter opens.
function activate(link) {
  if (activeEntry)
    activeEntry.className = "entry";
  link.className = "entry active";
  activeEntry = link;
  if (link.parentNode.className == "chapter")
    setOpen(link.parentNode, true);
  return true;
}
</xsl:text>
          </script>
        </head>
        <body>
          <div class="toc">
            <a class="entry" href="{$first.page}" target="{$webhelp.content.frame}" onclick="return activate(this)">
              <b><xsl:call-template name="webhelp.book.title"/></b>
            </a>
            <xsl:apply-templates select="*" mode="webhelp.toc.entry"/>
          </div>
        </body>
      </html>
    </xsl:with-param>
  </xsl:call-template>
</xsl:template>

<!-- Anything that is no part of the table of contents. -->
<xsl:template match="*" mode="webhelp.toc.entry"/>

<xsl:template match="part|reference|preface|chapter|appendix|article|glossary|bibliography|index
                     |section|sect1|sect2|sect3|sect4|sect5"
              mode="webhelp.toc.entry">
  <xsl:param name="hidden" select="false()"/>
  <xsl:variable name="level">
    <xsl:choose>
      <xsl:when test="self::section|self::sect1|self::sect2|self::sect3|self::sect4|self::sect5">
        <xsl:call-template name="section.level"/>
      </xsl:when>
      <xsl:otherwise>0</xsl:otherwise>
    </xsl:choose>
  </xsl:variable>
  <xsl:if test="$level &lt;= $toc.section.depth">
    <xsl:variable name="entries">
      <xsl:apply-templates select="*" mode="webhelp.toc.entry">
        <xsl:with-param name="hidden" select="true()"/>
      </xsl:apply-templates>
    </xsl:variable>
    <xsl:variable name="chapter"
                  select="count(exsl:node-set($entries)/*) != 0 or self::part or self::reference or self::preface
                          or self::chapter or self::appendix or self::article"/>
    <div>
      <xsl:attribute name="class">
        <xsl:choose>
          <xsl:when test="$chapter">chapter</xsl:when>
          <xsl:otherwise>topic</xsl:otherwise>
        </xsl:choose>
      </xsl:attribute>
      <xsl:if test="$hidden">
        <xsl:attribute name="style">display: none</xsl:attribute>
      </xsl:if>
      <xsl:choose>
        <xsl:when test="$chapter">
          <a class="symbol" href="#" onclick="return toggle(this)">
            <img src="{$webhelp.icon.closed}" alt=""/>
          </a>
        </xsl:when>
        <xsl:otherwise>
          <img src="{$webhelp.icon.topic}" alt=""/>
        </xsl:otherwise>
      </xsl:choose>
      <xsl:text> </xsl:text>
      <a class="entry" target="{$webhelp.content.frame}" onclick="return activate(this)">
        <xsl:attribute name="href">
          <xsl:call-template name="href.target">
            <xsl:with-param name="object" select="."/>
          </xsl:call-template>
        </xsl:attribute>
        <xsl:variable name="label">
          <xsl:apply-templates select="." mode="label.markup"/>
        </xsl:variable>
        <xsl:if test="$label != ''">
          <xsl:value-of select="concat($label, $autotoc.label.separator)"/>
        </xsl:if>
        <xsl:apply-templates select="." mode="titleabbrev.markup"/>
      </a>
      <xsl:copy-of select="$entries"/>
    </div>
  </xsl:if>
</xsl:template>

</xsl:stylesheet>
