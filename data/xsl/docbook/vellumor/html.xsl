<?xml version="1.0"?>
<!-- DocBook's single HTML page with our labels (labels.xsl). -->
<xsl:stylesheet xmlns:xsl="http://www.w3.org/1999/XSL/Transform" version="1.0">

<xsl:import href="../html/docbook.xsl"/>
<xsl:import href="labels.xsl"/>

</xsl:stylesheet>
