# Lays out the program folder: the data files copied, the stylesheet tools
# linked from the system. Run as: cmake -DSOURCE=... -DTARGET=... -P ProgramFolder.cmake
# Every user reads what it holds (files 0644, folders 0755), whatever the
# umask of the build and the modes of the checkout.
set(readable OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
set(passable OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
foreach(name conf.xml conf_trans.xml langs.xml author.png translator.png)
  configure_file(${SOURCE}/${name} ${TARGET}/${name} COPYONLY)
  file(CHMOD ${TARGET}/${name} PERMISSIONS ${readable})
endforeach()
# The desktop entries name the program and its picture by their absolute paths.
configure_file(${SOURCE}/Author.desktop.in ${TARGET}/Author.desktop @ONLY)
configure_file(${SOURCE}/Translator.desktop.in ${TARGET}/Translator.desktop @ONLY)
file(CHMOD ${TARGET}/Author.desktop ${TARGET}/Translator.desktop PERMISSIONS ${readable})
file(GLOB_RECURSE xsl_files RELATIVE ${SOURCE}/xsl ${SOURCE}/xsl/*)
foreach(name ${xsl_files})
  configure_file(${SOURCE}/xsl/${name} ${TARGET}/xsl/${name} COPYONLY)
  file(CHMOD ${TARGET}/xsl/${name} PERMISSIONS ${readable})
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

# The folders made here; never through a link, which would change a system folder.
file(GLOB_RECURSE folders LIST_DIRECTORIES true RELATIVE ${SOURCE}/xsl ${SOURCE}/xsl/*)
set(made ${TARGET} ${TARGET}/xsl ${TARGET}/saxon ${TARGET}/fop)
foreach(folder ${folders})
  if(IS_DIRECTORY ${SOURCE}/xsl/${folder})
    list(APPEND made ${TARGET}/xsl/${folder})
  endif()
endforeach()
foreach(folder ${made})
  if(IS_DIRECTORY ${folder} AND NOT IS_SYMLINK ${folder})
    file(CHMOD ${folder} DIRECTORY_PERMISSIONS ${passable})
  endif()
endforeach()
