# tarvic_embed_assets(<target> <folder>)
# Compiles every file of <folder> (sub-folders included, dot files and README.md left out)
# into <target> as a table of engine::EmbeddedFile, so the built-in assets travel inside
# the executable and no file path is opened to find them. Adding or changing a file
# rebuilds the table.
function(tarvic_embed_assets target folder)
  file(GLOB_RECURSE files CONFIGURE_DEPENDS LIST_DIRECTORIES false ${folder}/*)
  list(FILTER files EXCLUDE REGEX "/\\.[^/]*$")
  list(FILTER files EXCLUDE REGEX "/README\\.md$")
  set(output ${CMAKE_CURRENT_BINARY_DIR}/EmbeddedAssets.cpp)
  # The file list itself is a dependency, so that removing a file rebuilds the table too.
  set(listing ${CMAKE_CURRENT_BINARY_DIR}/EmbeddedAssets.list)
  string(JOIN "\n" listingText ${files})
  file(CONFIGURE OUTPUT ${listing} CONTENT "${listingText}\n" @ONLY)
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -DFOLDER=${folder} -DOUTPUT=${output} -P ${PROJECT_SOURCE_DIR}/cmake/EmbedAssetsScript.cmake
    DEPENDS ${files} ${listing} ${PROJECT_SOURCE_DIR}/cmake/EmbedAssetsScript.cmake
    COMMENT "Embedding the assets of ${folder}"
    VERBATIM)
  target_sources(${target} PRIVATE ${output})
endfunction()
