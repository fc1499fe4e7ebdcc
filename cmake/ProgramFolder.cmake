# Lays out the program folder: the data files copied, the stylesheet tools
# linked from the system. Run as: cmake -DSOURCE=... -DTARGET=... -P ProgramFolder.cmake
foreach(name conf.xml conf_trans.xml langs.xml author.png translator.png)
  configure_file(${SOURCE}/${name} ${TARGET}/${name} COPYONLY)
endforeach()
# The desktop entries name the program and its picture by their absolute paths.
configure_file(${SOURCE}/Author.desktop.in ${TARGET}/Author.desktop @ONLY)
configure_file(${SOURCE}/Translator.desktop.in ${TARGET}/Translator.desktop @ONLY)
file(GLOB_RECURSE xsl_files RELATIVE ${SOURCE}/xsl ${SOURCE}/xsl/*)
foreach(name ${xsl_files})
  configure_file(${SOURCE}/xsl/${name} ${TARGET}/xsl/${name} COPYONLY)
endforeach()

function(link_entry from to)
  if(EXISTS ${from} AND NOT EXISTS ${to})
    get_filename_component(folder ${to} DIRECTORY)
    file(MAKE_DIRECTORY ${folder})
    file(CREATE_LINK ${from} ${to} SYMBOLIC)
  endif()
endfunction()

# Each DocBook entry is linked on its own so that our own files can sit beside them.
set(docbook /usr/share/xml/docbook/stylesheet/docbook-xsl)
file(GLOB docbook_entries RELATIVE ${docbook} ${docbook}/*)
foreach(entry ${docbook_entries})
  link_entry(${docbook}/${entry} ${TARGET}/xsl/docbook/${entry})
endforeach()

link_entry(/usr/share/java/saxon.jar ${TARGET}/saxon/saxon.jar)
# FOP with the libraries it runs on, as Debian's fop launcher lists them.
foreach(jar fop commons-io serializer xalan2 xml-apis batik-all commons-logging
            xercesImpl xmlgraphics-commons xml-apis-ext fontbox2)
  link_entry(/usr/share/java/${jar}.jar ${TARGET}/fop/${jar}.jar)
endforeach()
