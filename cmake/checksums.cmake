# Run by cpack once it has made its packages (CPACK_POST_BUILD_SCRIPTS): SHA256SUMS beside
# them in CPACK_PACKAGE_DIRECTORY, one line for each, "HASH  NAME" as sha256sum writes it and
# sha256sum -c reads it. CPACK_PACKAGE_FILES are the packages where cpack made them, the same
# bytes as the copies it then puts there.
set(sums "")
foreach(package IN LISTS CPACK_PACKAGE_FILES)
  file(SHA256 "${package}" hash)
  get_filename_component(name "${package}" NAME)
  string(APPEND sums "${hash}  ${name}\n")
endforeach()
file(WRITE "${CPACK_PACKAGE_DIRECTORY}/SHA256SUMS" "${sums}")
message(STATUS "CPack: - checksums: ${CPACK_PACKAGE_DIRECTORY}/SHA256SUMS")
