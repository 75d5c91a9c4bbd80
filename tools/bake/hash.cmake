# Writes the baker's SHA-256 to OUT only when it changed, so that relinking an identical baker
# (after a rebase, say) does not rebake all the content.
file(SHA256 ${BINARY} hash)
if(EXISTS ${OUT})
  file(READ ${OUT} old)
  if(old STREQUAL hash)
    return()
  endif()
endif()
file(WRITE ${OUT} ${hash})
