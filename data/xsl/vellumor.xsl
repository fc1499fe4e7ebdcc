<!--
  Turns a book with its chapter entities into DocBook 4.5. This file is the
  tail of a stylesheet: the program writes the head (XML declaration, the
  xsl:stylesheet start tag, xsl:output and the parameters language, out and
  cover.image) in front of it. Keep it ASCII only; it is read byte by byte.

  Only the titles and language blocks of $language go into the document; a
  topic or block marked for the other output ($out) is left out whole: every
  select that can meet one keeps only [not(@output != $out)].
-->
<xsl:strip-space elements="book chapter subchapter topic context onelang index notice list table header row"/>

<!-- Link targets: topics, subchapters and anchors by identifier. -->
<xsl:key name="target" match="topic|subchapter|anchor" use="@id"/>

<xsl:template match="/">
  <xsl:apply-templates select="book"/>
</xsl:template>

<xsl:template match="book">
  <book lang="{$language}">
    <bookinfo>
      <title><xsl:value-of select="title[@lang = $language]"/></title>
      <xsl:if test="normalize-space(author)">
        <corpauthor><xsl:value-of select="author"/></corpauthor>
      </xsl:if>
      <xsl:if test="normalize-space(version)">
        <releaseinfo><xsl:value-of select="version"/></releaseinfo>
      </xsl:if>
      <xsl:if test="$cover.image != ''">
        <releaseinfo role="cover">
          <inlinemediaobject>
            <imageobject>
              <imagedata fileref="{translate($cover.image, '\', '/')}"/>
            </imageobject>
          </inlinemediaobject>
        </releaseinfo>
      </xsl:if>
      <xsl:if test="normalize-space(date) or normalize-space(time)">
        <pubdate>
          <xsl:value-of select="date"/>
          <xsl:if test="normalize-space(date) and normalize-space(time)">
            <xsl:text> </xsl:text>
          </xsl:if>
          <xsl:value-of select="time"/>
        </pubdate>
      </xsl:if>
    </bookinfo>
    <xsl:apply-templates select="chapter"/>
  </book>
</xsl:template>

<!-- Chapters and subchapters: a title, then their topics and subchapters. -->
<xsl:template match="chapter">
  <chapter>
    <xsl:call-template name="part.content"/>
  </chapter>
</xsl:template>

<xsl:template match="subchapter">
  <section id="{@id}">
    <xsl:call-template name="part.content"/>
  </section>
</xsl:template>

<xsl:template name="part.content">
  <title><xsl:value-of select="title[@lang = $language]"/></title>
  <xsl:variable name="parts" select="subchapter | topic[not(@output != $out)]"/>
  <xsl:apply-templates select="$parts"/>
  <!-- DocBook wants content in every chapter and section. -->
  <xsl:if test="not($parts)">
    <para/>
  </xsl:if>
</xsl:template>

<xsl:template match="topic">
  <xsl:variable name="blocks" select="onelang[@lang = $language]/*[not(@output != $out)]"/>
  <section id="{@id}">
    <title><xsl:value-of select="title[@lang = $language]"/></title>
    <xsl:apply-templates select="context"/>
    <xsl:apply-templates select="$blocks"/>
    <xsl:if test="not($blocks)">
      <para/>
    </xsl:if>
  </section>
</xsl:template>

<!-- A window of the documented program mapped to this topic: the HTML Help
     stylesheets write it to the context-help header files. -->
<xsl:template match="context">
  <xsl:processing-instruction name="dbhh">
    <xsl:text>topicname="</xsl:text>
    <xsl:value-of select="name"/>
    <xsl:text>" topicid="</xsl:text>
    <xsl:value-of select="id"/>
    <xsl:text>"</xsl:text>
  </xsl:processing-instruction>
</xsl:template>

<xsl:template match="index">
  <indexterm>
    <primary><xsl:value-of select="primary"/></primary>
    <xsl:if test="normalize-space(secondary)">
      <secondary><xsl:value-of select="secondary"/></secondary>
    </xsl:if>
  </indexterm>
</xsl:template>

<!-- A paragraph holding nothing but its header (and anchors) is a heading;
     a table cell takes no heading, so there it stays a paragraph. -->
<xsl:template match="p">
  <xsl:choose>
    <xsl:when test="title and not(parent::cell)
                    and not(text()[normalize-space()] | *[not(self::title or self::anchor)])">
      <bridgehead>
        <xsl:apply-templates select="anchor"/>
        <xsl:for-each select="title">
          <xsl:value-of select="."/>
        </xsl:for-each>
      </bridgehead>
    </xsl:when>
    <xsl:otherwise>
      <para><xsl:apply-templates/></para>
    </xsl:otherwise>
  </xsl:choose>
</xsl:template>

<xsl:template match="p/title">
  <emphasis role="bold"><xsl:value-of select="."/></emphasis>
</xsl:template>

<xsl:template match="sign">
  <emphasis role="bold"><xsl:apply-templates/></emphasis>
</xsl:template>

<!-- The description names the anchor where a link points to it. -->
<xsl:template match="anchor">
  <anchor id="{@id}" xreflabel="{@name}"/>
</xsl:template>

<xsl:template match="link[@weblabel]">
  <ulink url="{@ref}"><xsl:value-of select="@weblabel"/></ulink>
</xsl:template>

<!-- A link inside the book points only to what this document holds; a
     target left out (the other output, another language) gives its name as
     plain text, an unknown one nothing. -->
<xsl:template match="link">
  <xsl:variable name="targets" select="key('target', @ref)"/>
  <xsl:variable name="shown" select="$targets[not(ancestor-or-self::*[@output != $out])]
                                     [not(self::anchor) or ancestor::onelang/@lang = $language]"/>
  <xsl:choose>
    <xsl:when test="$shown">
      <xref linkend="{@ref}"/>
    </xsl:when>
    <xsl:otherwise>
      <xsl:value-of select="$targets[not(self::anchor)]/title[@lang = $language]
                            | $targets[self::anchor][ancestor::onelang/@lang = $language]/@name"/>
    </xsl:otherwise>
  </xsl:choose>
</xsl:template>

<!-- An image paragraph: a figure titled by its caption. -->
<xsl:template match="image">
  <xsl:choose>
    <xsl:when test="normalize-space() or link">
      <figure>
        <title><xsl:apply-templates/></title>
        <mediaobject><xsl:call-template name="image.object"/></mediaobject>
      </figure>
    </xsl:when>
    <xsl:otherwise>
      <informalfigure>
        <mediaobject><xsl:call-template name="image.object"/></mediaobject>
      </informalfigure>
    </xsl:otherwise>
  </xsl:choose>
</xsl:template>

<!-- An image in a table cell stands in the line; its caption is the text
     shown in its place. -->
<xsl:template match="cell/image">
  <inlinemediaobject>
    <xsl:call-template name="image.object"/>
    <xsl:if test="normalize-space()">
      <textobject><phrase><xsl:value-of select="normalize-space()"/></phrase></textobject>
    </xsl:if>
  </inlinemediaobject>
</xsl:template>

<xsl:template name="image.object">
  <imageobject>
    <imagedata fileref="{translate(@file, '\', '/')}" format="{@format}" scale="{@scale}"/>
  </imageobject>
</xsl:template>

<xsl:template match="notice">
  <note>
    <xsl:if test="normalize-space(title)">
      <title><xsl:value-of select="title"/></title>
    </xsl:if>
    <xsl:variable name="paragraphs" select="p[not(@output != $out)]"/>
    <xsl:apply-templates select="$paragraphs"/>
    <xsl:if test="not($paragraphs)">
      <para/>
    </xsl:if>
  </note>
</xsl:template>

<xsl:template match="list">
  <itemizedlist>
    <xsl:apply-templates select="item"/>
  </itemizedlist>
</xsl:template>

<xsl:template match="list[@format = 'number']">
  <orderedlist>
    <xsl:apply-templates select="item"/>
  </orderedlist>
</xsl:template>

<xsl:template match="item">
  <listitem><para><xsl:apply-templates/></para></listitem>
</xsl:template>

<!-- A table with a caption is a formal table, one without an informal one. -->
<xsl:template match="table">
  <xsl:choose>
    <xsl:when test="normalize-space(title)">
      <table>
        <xsl:call-template name="table.rules"/>
        <title><xsl:value-of select="title"/></title>
        <xsl:call-template name="table.group"/>
      </table>
    </xsl:when>
    <xsl:otherwise>
      <informaltable>
        <xsl:call-template name="table.rules"/>
        <xsl:call-template name="table.group"/>
      </informaltable>
    </xsl:otherwise>
  </xsl:choose>
</xsl:template>

<xsl:template name="table.rules">
  <xsl:variable name="rule" select="number(@border = 'all')"/>
  <xsl:attribute name="frame">
    <xsl:choose>
      <xsl:when test="$rule = 1">all</xsl:when>
      <xsl:otherwise>none</xsl:otherwise>
    </xsl:choose>
  </xsl:attribute>
  <xsl:attribute name="rowsep"><xsl:value-of select="$rule"/></xsl:attribute>
  <xsl:attribute name="colsep"><xsl:value-of select="$rule"/></xsl:attribute>
</xsl:template>

<!-- The header row heads the table; a header without rows is the body. -->
<xsl:template name="table.group">
  <tgroup cols="{@colnumber}">
    <xsl:for-each select="col">
      <colspec colwidth="{@width}"/>
    </xsl:for-each>
    <xsl:if test="header and row">
      <thead><xsl:apply-templates select="header"/></thead>
    </xsl:if>
    <tbody>
      <xsl:choose>
        <xsl:when test="row">
          <xsl:apply-templates select="row"/>
        </xsl:when>
        <xsl:when test="header">
          <xsl:apply-templates select="header"/>
        </xsl:when>
        <xsl:otherwise>
          <row><entry/></row>
        </xsl:otherwise>
      </xsl:choose>
    </tbody>
  </tgroup>
</xsl:template>

<xsl:template match="header|row">
  <row><xsl:apply-templates select="cell"/></row>
</xsl:template>

<xsl:template match="cell">
  <entry>
    <xsl:copy-of select="@align"/>
    <xsl:apply-templates select="node()[not(@output != $out)]"/>
  </entry>
</xsl:template>

</xsl:stylesheet>
