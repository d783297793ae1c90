# The release: `--target package` makes two ZIPs and an installer per Windows build, each with a SHA-256 file
# beside it, in VK_RELEASE_DIR (build/<preset>/release unless told otherwise):
#   +Vemokeep-<version>-<arch>.zip              the exe, README.txt and NOTICE.txt, to unpack onto the stick root
#   +Vemokeep-<version>-<arch>-PortableApps.zip the app's folder in the PortableApps.com Format
#   <AppID>_<version>.paf.exe                   that folder's tree as the format's installer (package/installer.nsi.in)
# cmake/pack_release.py packs them reproducibly, with the commit's time. The version is the project's; the
# product's name, web address and lines come from core/product.h.

# Each package is its own app to the PortableApps.com platform: its own AppID, named as its folder, and the
# 64-bit one marked as needing 64-bit Windows.
if(CMAKE_SIZEOF_VOID_P EQUAL 4)
  set(VK_ARCH win32)
  set(VK_PORTABLE_ID VemokeepPortable)
  set(VK_PORTABLE_SUFFIX "")
  set(VK_REQUIRES_64BIT_OS no)
else()
  set(VK_ARCH win64)
  set(VK_PORTABLE_ID VemokeepPortable64)
  set(VK_PORTABLE_SUFFIX " (64-bit)")
  set(VK_REQUIRES_64BIT_OS yes)
endif()
set(VK_VERSION ${PROJECT_VERSION})
# The format's name for an app's installer: its AppID and version.
set(VK_PAF_NAME "${VK_PORTABLE_ID}_${VK_VERSION}.paf.exe")

function(vk_product_text variable constant)
  file(STRINGS ${CMAKE_SOURCE_DIR}/core/product.h line REGEX "${constant} = \"")
  if(NOT line MATCHES "${constant} = \"([^\"]*)\"")
    message(FATAL_ERROR "core/product.h has no ${constant}")
  endif()
  set(${variable} "${CMAKE_MATCH_1}" PARENT_SCOPE)
endfunction()
vk_product_text(VK_NAME kName)
vk_product_text(VK_WEB kWebAddress)
vk_product_text(VK_NOTICE kNotice)
vk_product_text(VK_CONTACT kContact)
string(REGEX REPLACE "^[| ]+" "" VK_CONTACT "${VK_CONTACT}")
string(REGEX REPLACE "^.* by " "" VK_PUBLISHER "${VK_NOTICE}")

set(VK_PACKAGE_FILES ${CMAKE_BINARY_DIR}/package)
set(VK_APPINFO ${VK_PACKAGE_FILES}/AppInfo)
foreach(file README.txt NOTICE.txt)
  configure_file(${CMAKE_SOURCE_DIR}/package/${file}.in ${VK_PACKAGE_FILES}/${file} @ONLY NEWLINE_STYLE CRLF)
endforeach()
configure_file(${CMAKE_SOURCE_DIR}/package/help.html.in ${VK_PACKAGE_FILES}/help.html @ONLY NEWLINE_STYLE CRLF)
configure_file(${CMAKE_SOURCE_DIR}/package/appinfo.ini.in ${VK_APPINFO}/appinfo.ini @ONLY NEWLINE_STYLE CRLF)
file(STRINGS ${CMAKE_SOURCE_DIR}/package/appinfo.ini.in VK_FORMAT_VERSION REGEX "^Version=")
string(REPLACE "Version=" "" VK_FORMAT_VERSION "${VK_FORMAT_VERSION}")
set(VK_INSTALLER_SCRIPT ${VK_PACKAGE_FILES}/installer.nsi)
configure_file(${CMAKE_SOURCE_DIR}/package/installer.nsi.in ${VK_INSTALLER_SCRIPT} @ONLY)

# The menu icons, drawn by the script that draws the exe's own icon.
find_package(Python3 COMPONENTS Interpreter REQUIRED)
set(VK_APP_ICONS appicon.ico appicon_16.png appicon_32.png appicon_75.png appicon_128.png)
list(TRANSFORM VK_APP_ICONS PREPEND ${VK_APPINFO}/)
add_custom_command(OUTPUT ${VK_APP_ICONS}
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/resources/make_pictures.py --app-icons ${VK_APPINFO}
  DEPENDS ${CMAKE_SOURCE_DIR}/resources/make_pictures.py
  COMMENT "Drawing the PortableApps.com menu icons")
add_custom_target(vk_app_icons ALL DEPENDS ${VK_APP_ICONS})

set(VK_RELEASE_DIR ${CMAKE_BINARY_DIR}/release CACHE PATH "Where --target package puts the release ZIPs")
set(VK_PACKAGE_MANIFEST ${VK_PACKAGE_FILES}/manifest.txt)
set(VK_STICK_ZIP "${VK_NAME}-${VK_VERSION}-${VK_ARCH}.zip")
set(VK_PORTABLE_ZIP "${VK_NAME}-${VK_VERSION}-${VK_ARCH}-PortableApps.zip")
# One line per file: the ZIP, the path inside it, the file. A program portable by itself needs no launcher:
# [Control] Start= names the exe at the top of the folder, so its own folder (settings) and the folder it is
# started in (initials) are one.
set(VK_MANIFEST_LINES
  "${VK_STICK_ZIP}\t${VK_NAME}.exe\t$<TARGET_FILE:vemokeep>"
  "${VK_STICK_ZIP}\tREADME.txt\t${VK_PACKAGE_FILES}/README.txt"
  "${VK_STICK_ZIP}\tNOTICE.txt\t${VK_PACKAGE_FILES}/NOTICE.txt"
  "${VK_PORTABLE_ZIP}\t${VK_PORTABLE_ID}/${VK_NAME}.exe\t$<TARGET_FILE:vemokeep>"
  "${VK_PORTABLE_ZIP}\t${VK_PORTABLE_ID}/help.html\t${VK_PACKAGE_FILES}/help.html"
  "${VK_PORTABLE_ZIP}\t${VK_PORTABLE_ID}/Other/NOTICE.txt\t${VK_PACKAGE_FILES}/NOTICE.txt"
  "${VK_PORTABLE_ZIP}\t${VK_PORTABLE_ID}/App/AppInfo/appinfo.ini\t${VK_APPINFO}/appinfo.ini")
foreach(icon IN LISTS VK_APP_ICONS)
  get_filename_component(icon_name ${icon} NAME)
  list(APPEND VK_MANIFEST_LINES "${VK_PORTABLE_ZIP}\t${VK_PORTABLE_ID}/App/AppInfo/${icon_name}\t${icon}")
endforeach()
list(JOIN VK_MANIFEST_LINES "\n" VK_MANIFEST)
file(GENERATE OUTPUT ${VK_PACKAGE_MANIFEST} CONTENT "${VK_MANIFEST}\n")

find_program(VK_MAKENSIS makensis REQUIRED)
set(VK_PACK_COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/cmake/pack_release.py
  --manifest ${VK_PACKAGE_MANIFEST} --source ${CMAKE_SOURCE_DIR}
  --installer ${VK_PAF_NAME} --installer-tree ${VK_PORTABLE_ZIP} --installer-script ${VK_INSTALLER_SCRIPT}
  --makensis ${VK_MAKENSIS})
# Builds only what goes into the ZIPs, then packs them. (A tree from when CPack made the ZIPs still holds its
# config, for which CMake keeps the name "package" to itself.)
file(REMOVE ${CMAKE_BINARY_DIR}/CPackConfig.cmake ${CMAKE_BINARY_DIR}/CPackSourceConfig.cmake)
add_custom_target(package
  COMMAND ${VK_PACK_COMMAND} --out ${VK_RELEASE_DIR}
  COMMENT "Packing the release ZIPs and the installer into ${VK_RELEASE_DIR}"
  VERBATIM)
add_dependencies(package vemokeep vk_app_icons)

if(BUILD_TESTING)
  # Packs afresh into a folder of its own and checks what a user would unpack.
  set(VK_PACKAGE_TEST_DIR ${CMAKE_BINARY_DIR}/tests/package)
  add_test(NAME package_${VK_ARCH}
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/package/check_package.py
      --source ${CMAKE_SOURCE_DIR} --out ${VK_PACKAGE_TEST_DIR}
      --version ${VK_VERSION} --arch ${VK_ARCH} --exe $<TARGET_FILE:vemokeep> -- ${VK_PACK_COMMAND})
  set_tests_properties(package_${VK_ARCH} PROPERTIES FIXTURES_SETUP vk_release_zips TIMEOUT 300)
  # The release made twice, from two copies of the tree elsewhere: the same bytes both times.
  add_test(NAME reproducible_${VK_ARCH} COMMAND ${CMAKE_SOURCE_DIR}/tests/package/check-reproducible.sh ${VK_ARCH})
  set_tests_properties(reproducible_${VK_ARCH} PROPERTIES TIMEOUT 900)
  # The acceptance suite's first-run case from each unpacked ZIP, the exe where its layout puts it.
  add_test(NAME package_e2e_${VK_ARCH}
    COMMAND ${CMAKE_SOURCE_DIR}/tests/package/run-layouts.sh ${VK_PACKAGE_TEST_DIR} $<TARGET_FILE:test_e2e>)
  set_tests_properties(package_e2e_${VK_ARCH} PROPERTIES FIXTURES_REQUIRED vk_release_zips
    RUN_SERIAL TRUE RESOURCE_LOCK vk_wine_drives TIMEOUT 1200)
  vk_test_report(package_e2e_${VK_ARCH})
  # The installer run as the platform runs it: a fresh install that the first-run case starts from, an install over
  # it that keeps the user's files, and destinations that cannot be written.
  add_test(NAME package_installer_${VK_ARCH}
    COMMAND ${CMAKE_SOURCE_DIR}/tests/package/run-installer.sh ${VK_PACKAGE_TEST_DIR} $<TARGET_FILE:test_e2e>)
  set_tests_properties(package_installer_${VK_ARCH} PROPERTIES FIXTURES_REQUIRED vk_release_zips
    RUN_SERIAL TRUE RESOURCE_LOCK vk_wine_drives TIMEOUT 1200)
  vk_test_report(package_installer_${VK_ARCH})
endif()
