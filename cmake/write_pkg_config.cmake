# Runs at install time (from cmake_install.cmake), when the real prefix is
# known: writes zebprops.pc with absolute paths under that prefix. Expects
# pc_template, pc_dir, ZEBPROPS_VERSION, ZEBPROPS_DESCRIPTION,
# ZEBPROPS_LIBDIR and ZEBPROPS_INCLUDEDIR from the install rule.
# A relative --prefix is taken from the working directory, as for every
# other installed file.
get_filename_component(pc_prefix "${CMAKE_INSTALL_PREFIX}" ABSOLUTE)

# GNUInstallDirs paths are relative to the prefix unless a user set them
# absolute.
function(pc_path out dir)
    if(IS_ABSOLUTE "${dir}")
        set(${out} "${dir}" PARENT_SCOPE)
    else()
        set(${out} "\${prefix}/${dir}" PARENT_SCOPE)
    endif()
endfunction()
pc_path(pc_libdir "${ZEBPROPS_LIBDIR}")
pc_path(pc_includedir "${ZEBPROPS_INCLUDEDIR}")

if(IS_ABSOLUTE "${pc_dir}")
    set(pc_file "$ENV{DESTDIR}${pc_dir}/zebprops.pc")
else()
    set(pc_file "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${pc_dir}/zebprops.pc")
endif()

message(STATUS "Installing: ${pc_file}")
# 0644 as every installed file, not the template's mode or the umask's.
configure_file("${pc_template}" "${pc_file}" @ONLY
    FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${pc_file}")
