<?xml version="1.0"?>
<!--
  Chunked pages of a big book in time that follows its size. DocBook's
  chunking numbers chapters by walking every node before them, and walks
  the ancestor axis, which in Saxon's tree reads back over every node before
  the one it starts from; for each page, link and label it does so again.
  These templates give the same pages, names and labels from siblings and
  parents. Import this file after DocBook's chunking stylesheet.
-->
<xsl:stylesheet xmlns:xsl="http://www.w3.org/1999/XSL/Transform" xmlns:exsl="http://exslt.org/common"
                xmlns:cf="http://docbook.sourceforge.net/xmlns/chunkfast/1.0" exclude-result-prefixes="exsl cf"
                version="1.0">

<xsl:import href="labels.xsl"/>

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

<!-- The pages before and after a page: DocBook's own template, with the
     page found in the list of pages by a key and its neighbours among its
     siblings and parents; DocBook looks through the whole list and every
     page before and after it, for each page. -->
<xsl:key name="vellumor.page" match="cf:div" use="@id"/>

<xsl:template name="process-chunk-element">
  <xsl:param name="content">
    <xsl:apply-imports/>
  </xsl:param>

  <xsl:choose>
    <xsl:when test="$chunk.fast != 0 and $exsl.node.set.available != 0">
      <xsl:variable name="genid" select="generate-id()"/>
      <!-- The identifiers of the page before and after, blank-separated. -->
      <xsl:variable name="neighbours">
        <xsl:for-each select="exsl:node-set($chunk.hierarchy)">
          <xsl:variable name="div" select="key('vellumor.page', $genid)"/>
          <xsl:variable name="prevdiv"
                        select="($div/preceding-sibling::cf:div[1]/descendant-or-self::cf:div[last()]
                                 | $div[not(preceding-sibling::cf:div)]/parent::cf:div)[last()]"/>
          <xsl:variable name="nextdiv"
                        select="($div/cf:div[1]
                                 | $div[not(cf:div)]/ancestor-or-self::cf:div[following-sibling::cf:div][1]
                                   /following-sibling::cf:div[1])[1]"/>
          <xsl:value-of select="concat(($prevdiv/@id|$prevdiv/@xml:id)[1], ' ', ($nextdiv/@id|$nextdiv/@xml:id)[1])"/>
        </xsl:for-each>
      </xsl:variable>
      <xsl:variable name="prev" select="key('genid', substring-before($neighbours, ' '))"/>
      <xsl:variable name="next" select="key('genid', substring-after($neighbours, ' '))"/>

      <xsl:choose>
        <xsl:when test="$onechunk != 0 and parent::*">
          <xsl:copy-of select="$content"/>
        </xsl:when>
        <xsl:otherwise>
          <xsl:call-template name="process-chunk">
            <xsl:with-param name="prev" select="$prev"/>
            <xsl:with-param name="next" select="$next"/>
            <xsl:with-param name="content" select="$content"/>
          </xsl:call-template>
        </xsl:otherwise>
      </xsl:choose>
    </xsl:when>
    <xsl:otherwise>
      <xsl:choose>
        <xsl:when test="$onechunk != 0 and not(parent::*)">
          <xsl:call-template name="chunk-all-sections">
            <xsl:with-param name="content" select="$content"/>
          </xsl:call-template>
        </xsl:when>
        <xsl:when test="$onechunk != 0">
          <xsl:copy-of select="$content"/>
        </xsl:when>
        <xsl:when test="$chunk.first.sections = 0">
          <xsl:call-template name="chunk-first-section-with-parent">
            <xsl:with-param name="content" select="$content"/>
          </xsl:call-template>
        </xsl:when>
        <xsl:otherwise>
          <xsl:call-template name="chunk-all-sections">
            <xsl:with-param name="content" select="$content"/>
          </xsl:call-template>
        </xsl:otherwise>
      </xsl:choose>
    </xsl:otherwise>
  </xsl:choose>
</xsl:template>

<!-- A link's address: DocBook's own template, with a link in a table of
     contents told from one in the text by the node it stands for; DocBook
     compares the text of the two, the whole book's text for each line of
     the book's contents. -->
<xsl:template name="href.target">
  <xsl:param name="context" select="."/>
  <xsl:param name="object" select="."/>
  <xsl:param name="toc-context" select="."/>
  <xsl:variable name="in.toc" select="count($toc-context | .) != count($toc-context)"/>
  <xsl:variable name="toc-output-dir">
    <xsl:if test="$in.toc">
      <xsl:call-template name="dbhtml-dir">
        <xsl:with-param name="context"
          select="$toc-context/ancestor-or-self::*[processing-instruction('dbhtml')[contains(.,'dir')]][last()]"/>
      </xsl:call-template>
    </xsl:if>
  </xsl:variable>
  <xsl:variable name="linked-file-output-dir">
    <xsl:if test="$in.toc">
      <xsl:call-template name="dbhtml-dir">
        <xsl:with-param name="context"
          select="ancestor-or-self::*[processing-instruction('dbhtml')[contains(.,'dir')]][last()]"/>
      </xsl:call-template>
    </xsl:if>
  </xsl:variable>
  <xsl:variable name="href.to.uri">
    <xsl:call-template name="href.target.uri">
      <xsl:with-param name="object" select="$object"/>
    </xsl:call-template>
  </xsl:variable>
  <xsl:variable name="href.from.uri">
    <xsl:choose>
      <xsl:when test="$in.toc">
        <xsl:call-template name="href.target.uri">
          <xsl:with-param name="object" select="$toc-context"/>
        </xsl:call-template>
      </xsl:when>
      <xsl:otherwise>
        <xsl:call-template name="href.target.uri">
          <xsl:with-param name="object" select="$context"/>
        </xsl:call-template>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:variable>
  <xsl:variable name="href.to">
    <xsl:choose>
      <xsl:when test="not($toc-output-dir = $linked-file-output-dir)">
        <xsl:value-of select="$href.to.uri"/>
      </xsl:when>
      <xsl:otherwise>
        <xsl:call-template name="trim.common.uri.paths">
          <xsl:with-param name="uriA" select="$href.to.uri"/>
          <xsl:with-param name="uriB" select="$href.from.uri"/>
          <xsl:with-param name="return" select="'A'"/>
        </xsl:call-template>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:variable>
  <xsl:variable name="href.from">
    <xsl:call-template name="trim.common.uri.paths">
      <xsl:with-param name="uriA" select="$href.to.uri"/>
      <xsl:with-param name="uriB" select="$href.from.uri"/>
      <xsl:with-param name="return" select="'B'"/>
    </xsl:call-template>
  </xsl:variable>
  <xsl:variable name="depth">
    <xsl:call-template name="count.uri.path.depth">
      <xsl:with-param name="filename" select="$href.from"/>
    </xsl:call-template>
  </xsl:variable>
  <xsl:call-template name="copy-string">
    <xsl:with-param name="string" select="'../'"/>
    <xsl:with-param name="count" select="$depth"/>
  </xsl:call-template>
  <xsl:value-of select="$href.to"/>
</xsl:template>

<!-- A section heading: DocBook finds the section of the title among all
     the title's ancestors; the title's parent is it. -->
<xsl:template name="section.title">
  <xsl:variable name="parent.section"
                select="parent::section | parent::simplesect | parent::sect1 | parent::sect2
                        | parent::sect3 | parent::sect4 | parent::sect5"/>
  <xsl:variable name="section"
                select="$parent.section
                        | (self::node()[not($parent.section)]/ancestor::section
                           | self::node()[not($parent.section)]/ancestor::simplesect
                           | self::node()[not($parent.section)]/ancestor::sect1
                           | self::node()[not($parent.section)]/ancestor::sect2
                           | self::node()[not($parent.section)]/ancestor::sect3
                           | self::node()[not($parent.section)]/ancestor::sect4
                           | self::node()[not($parent.section)]/ancestor::sect5)[last()]"/>

  <xsl:variable name="renderas">
    <xsl:choose>
      <xsl:when test="$section/@renderas = 'sect1'">1</xsl:when>
      <xsl:when test="$section/@renderas = 'sect2'">2</xsl:when>
      <xsl:when test="$section/@renderas = 'sect3'">3</xsl:when>
      <xsl:when test="$section/@renderas = 'sect4'">4</xsl:when>
      <xsl:when test="$section/@renderas = 'sect5'">5</xsl:when>
      <xsl:otherwise><xsl:value-of select="''"/></xsl:otherwise>
    </xsl:choose>
  </xsl:variable>

  <xsl:variable name="level">
    <xsl:choose>
      <xsl:when test="$renderas != ''">
        <xsl:value-of select="$renderas"/>
      </xsl:when>
      <xsl:otherwise>
        <xsl:call-template name="section.level">
          <xsl:with-param name="node" select="$section"/>
        </xsl:call-template>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:variable>

  <xsl:call-template name="section.heading">
    <xsl:with-param name="section" select="$section"/>
    <xsl:with-param name="level" select="$level"/>
    <xsl:with-param name="title">
      <xsl:apply-templates select="$section" mode="object.title.markup">
        <xsl:with-param name="allow-anchors" select="1"/>
      </xsl:apply-templates>
    </xsl:with-param>
  </xsl:call-template>
</xsl:template>

<!-- A table cell's attribute as the cell, its row, column, body, group or
     table gives it: DocBook's own template, with the row, the table and the
     column specifications found up the parents where the table is laid out
     as usual, and among all ancestors otherwise. -->
<xsl:template name="inherited.table.attribute">
  <xsl:param name="entry" select="."/>
  <xsl:param name="row"
             select="$entry/parent::row | $entry/self::row
                     | $entry[not(parent::row or self::row)]/ancestor-or-self::row[1]"/>
  <xsl:param name="colnum" select="0"/>
  <xsl:param name="attribute" select="'colsep'"/>

  <xsl:variable name="tgroup" select="$row/parent::*/parent::tgroup[1]"/>
  <xsl:variable name="tbody" select="$row/parent::*[1]"/>

  <xsl:variable name="parent.table"
                select="$tgroup/parent::table | $tgroup/parent::informaltable
                        | $entry/parent::row/parent::*/parent::entrytbl[not($tgroup)]"/>
  <xsl:variable name="table"
                select="$parent.table
                        | ($tgroup[not($parent.table)]/ancestor::table
                           | $tgroup[not($parent.table)]/ancestor::informaltable
                           | $entry[not($parent.table)]/ancestor::entrytbl)[last()]"/>

  <xsl:variable name="entry.value">
    <xsl:call-template name="get-attribute">
      <xsl:with-param name="element" select="$entry"/>
      <xsl:with-param name="attribute" select="$attribute"/>
    </xsl:call-template>
  </xsl:variable>

  <xsl:variable name="row.value">
    <xsl:call-template name="get-attribute">
      <xsl:with-param name="element" select="$row"/>
      <xsl:with-param name="attribute" select="$attribute"/>
    </xsl:call-template>
  </xsl:variable>

  <xsl:variable name="span.value">
    <xsl:if test="$entry/@spanname">
      <xsl:variable name="spanname" select="$entry/@spanname"/>
      <xsl:variable name="spanspec"
                    select="$tgroup/spanspec[@spanname=$spanname]"/>
      <xsl:variable name="span.colspec"
                    select="$tgroup/colspec[@colname=$spanspec/@namest]"/>

      <xsl:variable name="spanspec.value">
        <xsl:call-template name="get-attribute">
          <xsl:with-param name="element" select="$spanspec"/>
          <xsl:with-param name="attribute" select="$attribute"/>
        </xsl:call-template>
      </xsl:variable>

      <xsl:variable name="scolspec.value">
        <xsl:call-template name="get-attribute">
          <xsl:with-param name="element" select="$span.colspec"/>
          <xsl:with-param name="attribute" select="$attribute"/>
        </xsl:call-template>
      </xsl:variable>

      <xsl:choose>
        <xsl:when test="$spanspec.value != ''">
          <xsl:value-of select="$spanspec.value"/>
        </xsl:when>
        <xsl:when test="$scolspec.value != ''">
          <xsl:value-of select="$scolspec.value"/>
        </xsl:when>
        <xsl:otherwise></xsl:otherwise>
      </xsl:choose>
    </xsl:if>
  </xsl:variable>

  <xsl:variable name="namest.value">
    <xsl:if test="$entry/@namest">
      <xsl:variable name="namest" select="$entry/@namest"/>
      <xsl:variable name="colspec"
                    select="$tgroup/colspec[@colname=$namest]"/>

      <xsl:variable name="inner.namest.value">
        <xsl:call-template name="get-attribute">
          <xsl:with-param name="element" select="$colspec"/>
          <xsl:with-param name="attribute" select="$attribute"/>
        </xsl:call-template>
      </xsl:variable>

      <xsl:choose>
        <xsl:when test="$inner.namest.value">
          <xsl:value-of select="$inner.namest.value"/>
        </xsl:when>
        <xsl:otherwise></xsl:otherwise>
      </xsl:choose>
    </xsl:if>
  </xsl:variable>

  <xsl:variable name="tgroup.value">
    <xsl:call-template name="get-attribute">
      <xsl:with-param name="element" select="$tgroup"/>
      <xsl:with-param name="attribute" select="$attribute"/>
    </xsl:call-template>
  </xsl:variable>

  <xsl:variable name="tbody.value">
    <xsl:call-template name="get-attribute">
      <xsl:with-param name="element" select="$tbody"/>
      <xsl:with-param name="attribute" select="$attribute"/>
    </xsl:call-template>
  </xsl:variable>

  <xsl:variable name="table.value">
    <xsl:call-template name="get-attribute">
      <xsl:with-param name="element" select="$table"/>
      <xsl:with-param name="attribute" select="$attribute"/>
    </xsl:call-template>
  </xsl:variable>

  <xsl:variable name="default.value">
    <xsl:choose>
      <xsl:when test="$tgroup.value != ''">
        <xsl:value-of select="$tgroup.value"/>
      </xsl:when>
      <xsl:when test="$attribute = 'rowsep'">1</xsl:when>
      <xsl:when test="$attribute = 'colsep'">1</xsl:when>
      <xsl:otherwise><!-- empty --></xsl:otherwise>
    </xsl:choose>
  </xsl:variable>

  <!-- The group or nested table whose column specifications apply. -->
  <xsl:variable name="parent.group"
                select="parent::row/parent::*/parent::tgroup | parent::row/parent::*/parent::entrytbl"/>
  <xsl:variable name="calc.colvalue">
    <xsl:if test="$colnum &gt; 0">
      <xsl:call-template name="colnum.colspec">
        <xsl:with-param name="colnum" select="$colnum"/>
        <xsl:with-param name="attribute" select="$attribute"/>
        <xsl:with-param name="colspec.ancestor"
                        select="$parent.group
                                | (self::node()[not($parent.group)]/ancestor::tgroup
                                   | self::node()[not($parent.group)]/ancestor::entrytbl)[last()]"/>
      </xsl:call-template>
    </xsl:if>
  </xsl:variable>

  <xsl:choose>
    <xsl:when test="$entry.value != ''">
      <xsl:value-of select="$entry.value"/>
    </xsl:when>
    <xsl:when test="$row.value != ''">
      <xsl:value-of select="$row.value"/>
    </xsl:when>
    <xsl:when test="$span.value != ''">
      <xsl:value-of select="$span.value"/>
    </xsl:when>
    <xsl:when test="$namest.value != ''">
      <xsl:value-of select="$namest.value"/>
    </xsl:when>
    <xsl:when test="$calc.colvalue != ''">
      <xsl:value-of select="$calc.colvalue"/>
    </xsl:when>
    <xsl:when test="$tbody.value != ''">
      <xsl:value-of select="$tbody.value"/>
    </xsl:when>
    <xsl:when test="$tgroup.value != ''">
      <xsl:value-of select="$tgroup.value"/>
    </xsl:when>
    <xsl:when test="$table.value != ''">
      <xsl:value-of select="$table.value"/>
    </xsl:when>
    <xsl:otherwise>
      <xsl:value-of select="$default.value"/>
    </xsl:otherwise>
  </xsl:choose>
</xsl:template>

</xsl:stylesheet>
