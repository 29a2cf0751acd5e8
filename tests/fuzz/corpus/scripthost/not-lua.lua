function onCreate( end ]] --[==[ \0
