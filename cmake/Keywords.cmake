# The keyword table is generated from its list at build time; nothing includes the list by hand.
set(KESTREL_KEYWORD_LIST ${CMAKE_SOURCE_DIR}/kestrellib/script/keywords.txt)
set(KESTREL_KEYWORD_TABLE ${CMAKE_BINARY_DIR}/generated/script/keywordtable.inc)

add_executable(kestrel_keywordgen ${CMAKE_SOURCE_DIR}/tools/keywordgen.cpp)
add_custom_command(OUTPUT ${KESTREL_KEYWORD_TABLE}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated/script
  COMMAND kestrel_keywordgen ${KESTREL_KEYWORD_LIST} ${KESTREL_KEYWORD_TABLE}
  DEPENDS kestrel_keywordgen ${KESTREL_KEYWORD_LIST}
  COMMENT "Generating the keyword table")
# Everything above the data language may include the table, so the layer's dependents wait for it too.
add_custom_target(kestrel_keywords DEPENDS ${KESTREL_KEYWORD_TABLE})
add_dependencies(kestrellib_script kestrel_keywords)
