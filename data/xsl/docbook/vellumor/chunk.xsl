<?xml version="1.0"?>
<!--
  Chunked pages of a big book in time that follows its size. DocBook's
  chunking numbers chapters by walking every node before them, and walks
  the ancestor axis, which in Saxon's tree reads back over every node before
  the one it starts from; for each page, link and label it does so again.
  These templates give the same pages, names and labels from siblings and
  parents. Import this file after DocBook's chunking stylesheet.
-->
<xsl:stylesheet xmlns:xsl="http://www.w3.org/1999/XSL/Transform" version="1.0">

<!-- The chunk before and after each page from one list of the chunks. -->
<xsl:param name="chunk.fast" select="1"/>

<!-- Without a stop-chunking instruction in the book, no chunk looks at its parent for one. -->
<xsl:variable name="vellumor.stop.chunking"
              select="boolean(//processing-instruction('dbhtml')[normalize-space(.) = 'stop-chunking'])"/>

<!-- Whether $node is a page: DocBook's own rules, in the same order where
     the order matters. Elements that are pages whatever their place come
     before the test for the root, which may read back over the book. -->
<xsl:template name="chunk">
  <xsl:param name="node" select="."/>
  <xsl:choose>
    <xsl:when test="$vellumor.stop.chunking
                    and $node/parent::*/processing-instruction('dbhtml')[normalize-space(.) = 'stop-chunking']">0</xsl:when>
    <xsl:when test="local-name($node) = 'preface' or local-name($node) = 'chapter'
                    or local-name($node) = 'appendix' or local-name($node) = 'article'
                    or local-name($node) = 'topic' or local-name($node) = 'part'
                    or local-name($node) = 'reference' or local-name($node) = 'refentry'
                    or local-name($node) = 'colophon' or local-name($node) = 'book'
                    or local-name($node) = 'set' or local-name($node) = 'setindex'">1</xsl:when>
    <xsl:when test="not($node/parent::*)">1</xsl:when>
    <xsl:when test="local-name($node) = 'section'">
      <xsl:variable name="ancestors">
        <xsl:call-template name="vellumor.section.ancestors">
          <xsl:with-param name="node" select="$node"/>
        </xsl:call-template>
      </xsl:variable>
      <xsl:choose>
        <xsl:when test="$chunk.section.depth &gt;= $ancestors + 1
                        and ($chunk.first.sections != 0 or count($node/preceding-sibling::section) &gt; 0)">
          <xsl:call-template name="chunk">
            <xsl:with-param name="node" select="$node/parent::*"/>
          </xsl:call-template>
        </xsl:when>
        <xsl:otherwise>0</xsl:otherwise>
      </xsl:choose>
    </xsl:when>
    <xsl:when test="local-name($node) = 'sect1'
                    and $chunk.section.depth &gt;= 1
                    and ($chunk.first.sections != 0 or count($node/preceding-sibling::sect1) &gt; 0)">1</xsl:when>
    <xsl:when test="(local-name($node) = 'sect2' and $chunk.section.depth &gt;= 2
                     and ($chunk.first.sections != 0 or count($node/preceding-sibling::sect2) &gt; 0))
                    or (local-name($node) = 'sect3' and $chunk.section.depth &gt;= 3
                        and ($chunk.first.sections != 0 or count($node/preceding-sibling::sect3) &gt; 0))
                    or (local-name($node) = 'sect4' and $chunk.section.depth &gt;= 4
                        and ($chunk.first.sections != 0 or count($node/preceding-sibling::sect4) &gt; 0))
                    or (local-name($node) = 'sect5' and $chunk.section.depth &gt;= 5
                        and ($chunk.first.sections != 0 or count($node/preceding-sibling::sect5) &gt; 0))">
      <xsl:call-template name="chunk">
        <xsl:with-param name="node" select="$node/parent::*"/>
      </xsl:call-template>
    </xsl:when>
    <xsl:when test="local-name($node) = 'index' and ($generate.index != 0 or count($node/*) &gt; 0)
                    and (local-name($node/parent::*) = 'article' or local-name($node/parent::*) = 'book'
                         or local-name($node/parent::*) = 'part')">1</xsl:when>
    <xsl:when test="(local-name($node) = 'bibliography' or local-name($node) = 'glossary')
                    and (local-name($node/parent::*) = 'article' or local-name($node/parent::*) = 'book'
                         or local-name($node/parent::*) = 'part')">1</xsl:when>
    <xsl:when test="local-name($node) = 'legalnotice' and $generate.legalnotice.link != 0">1</xsl:when>
    <xsl:otherwise>0</xsl:otherwise>
  </xsl:choose>
</xsl:template>

<!-- The number of sections holding a section, counted up its parents; a
     chapter or the like holds no sections. -->
<xsl:template name="vellumor.section.ancestors">
  <xsl:param name="node"/>
  <xsl:choose>
    <xsl:when test="$node/parent::section">
      <xsl:variable name="above">
        <xsl:call-template name="vellumor.section.ancestors">
          <xsl:with-param name="node" select="$node/parent::section"/>
        </xsl:call-template>
      </xsl:variable>
      <xsl:value-of select="$above + 1"/>
    </xsl:when>
    <xsl:when test="$node/parent::chapter or $node/parent::appendix or $node/parent::preface
                    or $node/parent::article or $node/parent::part or $node/parent::book">0</xsl:when>
    <xsl:otherwise>
      <xsl:value-of select="count($node/ancestor::section)"/>
    </xsl:otherwise>
  </xsl:choose>
</xsl:template>

<!-- A chapter's number among the chapters of the book it stands in. -->
<xsl:template name="vellumor.chapter.number">
  <xsl:value-of select="count(preceding-sibling::chapter | preceding-sibling::part/chapter) + 1"/>
</xsl:template>

<!-- "chNN.html", numbered as DocBook numbers it. -->
<xsl:template match="/book/chapter[not(processing-instruction('dbhtml') | ../processing-instruction('dbhtml'))]"
              mode="recursive-chunk-filename">
  <xsl:param name="recursive" select="false()"/>
  <xsl:choose>
    <xsl:when test="not($recursive) and (@id or @xml:id) and $use.id.as.filename != 0">
      <xsl:value-of select="(@id | @xml:id)[1]"/>
      <xsl:value-of select="$html.ext"/>
    </xsl:when>
    <xsl:otherwise>
      <xsl:text>ch</xsl:text>
      <xsl:variable name="number">
        <xsl:call-template name="vellumor.chapter.number"/>
      </xsl:variable>
      <xsl:number value="$number" format="01"/>
      <xsl:if test="not($recursive)">
        <xsl:value-of select="$html.ext"/>
      </xsl:if>
    </xsl:otherwise>
  </xsl:choose>
</xsl:template>

<!-- The chapter's label, which every section label and caption of it repeats. -->
<xsl:template match="/book/chapter" mode="label.markup">
  <xsl:choose>
    <xsl:when test="@label">
      <xsl:value-of select="@label"/>
    </xsl:when>
    <xsl:when test="string($chapter.autolabel) != 0">
      <xsl:variable name="format">
        <xsl:call-template name="autolabel.format">
          <xsl:with-param name="format" select="$chapter.autolabel"/>
        </xsl:call-template>
      </xsl:variable>
      <xsl:variable name="number">
        <xsl:call-template name="vellumor.chapter.number"/>
      </xsl:variable>
      <xsl:number value="$number" format="{$format}"/>
    </xsl:when>
  </xsl:choose>
</xsl:template>

</xsl:stylesheet>
