# Run by CPack (CPACK_PRE_BUILD_SCRIPTS) once the packages' files are staged and before dpkg-shlibdeps
# reads their binaries: a debian/shlibs.local beside each package's files, which dpkg-shlibdeps takes
# before the libraries' own symbols files. So libsndfile1 appears once in Depends, with the version
# the binaries need at run time (MP3 writing came with libsndfile 1.1.0), not once from dpkg-shlibdeps
# and again from a hand-written entry.
file(GLOB staged LIST_DIRECTORIES true "${CPACK_TEMPORARY_DIRECTORY}/*")
foreach(package IN LISTS staged)
  if(IS_DIRECTORY "${package}")
    file(WRITE "${package}/debian/shlibs.local" "libsndfile 1 libsndfile1 (>= 1.1.0)\n")
  endif()
endforeach()
