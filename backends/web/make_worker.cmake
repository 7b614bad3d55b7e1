# Writes the page's service worker: its template with the version and each file's SHA-256
# digest, taken from the files in the page's folder as the build made them.
#   cmake -DTEMPLATE=service-worker.js -DPAGE=page-folder -DVERSION=1.00
#     -DFILES=index.html,quillane.js,... -DOUTPUT=page-folder/service-worker.js -P make_worker.cmake
string(REPLACE "," ";" FILES "${FILES}")
set(entries "")
foreach(name IN LISTS FILES)
  file(SHA256 ${PAGE}/${name} digest)
  string(APPEND entries "\n  '${name}': '${digest}',")
endforeach()
set(QUILLANE_VERSION ${VERSION})
set(QUILLANE_PAGE_FILES "{${entries}\n}")
configure_file(${TEMPLATE} ${OUTPUT} @ONLY)
