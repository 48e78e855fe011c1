# cmake -DSRC=file -DDST=source.cpp -DNAMESPACE=ns -DNAME=symbol -P EmbedFile.cmake
# Writes a C++ source that holds the bytes of SRC as `const unsigned char NAME[]` and their count
# as `const std::size_t NAME_size`, both in namespace NAMESPACE.
file(READ "${SRC}" hex HEX)
string(LENGTH "${hex}" digits)
math(EXPR count "${digits} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)"
       "\\1\n" bytes "${bytes}")
file(WRITE "${DST}.new"
     "// Generated from ${SRC} at build time; do not edit.\n"
     "#include <cstddef>\n"
     "namespace ${NAMESPACE} {\n"
     "extern const unsigned char ${NAME}[];\n"
     "extern const std::size_t ${NAME}_size;\n"
     "const unsigned char ${NAME}[] = {\n${bytes}0x00};\n"
     "const std::size_t ${NAME}_size = ${count};\n"
     "}  // namespace ${NAMESPACE}\n")
file(COPY_FILE "${DST}.new" "${DST}" ONLY_IF_DIFFERENT)
file(REMOVE "${DST}.new")
