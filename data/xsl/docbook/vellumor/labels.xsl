<?xml version="1.0"?>
<!--
  Labels of a big book in time that follows its size, for every kind of
  output. DocBook numbers chapters, figures and tables with xsl:number
  level="any", which walks back over every node of the book (or chapter)
  before the one numbered; it does so again for each label, caption,
  contents line and link. These templates give the same labels from the
  chapters' siblings and a key of the figures and tables. Import this file
  after DocBook's stylesheet.
-->
<xsl:stylesheet xmlns:xsl="http://www.w3.org/1999/XSL/Transform" version="1.0">

<!-- A chapter's number among the chapters of the book it stands in. -->
<xsl:template name="vellumor.chapter.number">
  <xsl:value-of select="count(preceding-sibling::chapter | preceding-sibling::part/chapter) + 1"/>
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

<!-- The figures, tables and examples of each chapter by their name, in book order. -->
<xsl:key name="vellumor.formal" match="/book/chapter//figure | /book/chapter//table | /book/chapter//example"
         use="concat(local-name(), ' ', generate-id(ancestor::chapter[last()]))"/>

<!-- A figure's, table's or example's label: the chapter's label and its
     number in the chapter, or its number in the book when the chapter has
     no label, as DocBook counts them. -->
<xsl:template match="/book/chapter//figure | /book/chapter//table | /book/chapter//example" mode="label.markup">
  <xsl:variable name="chapter" select="ancestor::chapter[last()]"/>
  <xsl:variable name="prefix">
    <xsl:apply-templates select="$chapter" mode="label.markup"/>
  </xsl:variable>
  <xsl:variable name="in.chapter">
    <xsl:call-template name="vellumor.formal.position">
      <xsl:with-param name="chapter" select="$chapter"/>
    </xsl:call-template>
  </xsl:variable>
  <xsl:choose>
    <xsl:when test="@label">
      <xsl:value-of select="@label"/>
    </xsl:when>
    <xsl:when test="$prefix != ''">
      <xsl:value-of select="$prefix"/>
      <xsl:apply-templates select="$chapter" mode="intralabel.punctuation">
        <xsl:with-param name="object" select="."/>
      </xsl:apply-templates>
      <xsl:value-of select="$in.chapter"/>
    </xsl:when>
    <xsl:otherwise>
      <xsl:call-template name="vellumor.formal.before">
        <xsl:with-param name="chapters" select="$chapter/preceding-sibling::chapter"/>
        <xsl:with-param name="count" select="$in.chapter"/>
      </xsl:call-template>
    </xsl:otherwise>
  </xsl:choose>
</xsl:template>

<!-- The place of the current figure, table or example among those of its name in the chapter. -->
<xsl:template name="vellumor.formal.position">
  <xsl:param name="chapter"/>
  <xsl:variable name="self" select="generate-id()"/>
  <xsl:for-each select="key('vellumor.formal', concat(local-name(), ' ', generate-id($chapter)))">
    <xsl:if test="generate-id() = $self">
      <xsl:value-of select="position()"/>
    </xsl:if>
  </xsl:for-each>
</xsl:template>

<!-- count and those of the current node's name in the chapters given. -->
<xsl:template name="vellumor.formal.before">
  <xsl:param name="chapters"/>
  <xsl:param name="count"/>
  <xsl:choose>
    <xsl:when test="$chapters">
      <xsl:call-template name="vellumor.formal.before">
        <xsl:with-param name="chapters" select="$chapters[position() &gt; 1]"/>
        <xsl:with-param name="count"
                        select="$count + count(key('vellumor.formal', concat(local-name(), ' ', generate-id($chapters[1]))))"/>
      </xsl:call-template>
    </xsl:when>
    <xsl:otherwise>
      <xsl:value-of select="$count"/>
    </xsl:otherwise>
  </xsl:choose>
</xsl:template>

</xsl:stylesheet>
