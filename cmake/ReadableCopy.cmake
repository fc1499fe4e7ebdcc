# Copies a file into the program folder readable by every user (0644),
# whatever the umask and the source's mode; the folder it goes into is made
# 0755. Run as: cmake -DSOURCE=... -DTARGET=... -P ReadableCopy.cmake
get_filename_component(folder ${TARGET} DIRECTORY)
file(MAKE_DIRECTORY ${folder})
file(CHMOD ${folder} DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
file(COPY_FILE ${SOURCE} ${TARGET})
file(CHMOD ${TARGET} PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
