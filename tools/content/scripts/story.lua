-- The way into story mode. The main menu plays one song at a time; when a
-- song of the first week, started there, ends, the story menu opens instead
-- (the week can then be played from its start to its end). Songs played in
-- story mode, and every other song, end as usual.
local firstWeek = {['first-light'] = true, ['brass-lantern'] = true, ['tallow-run'] = true}

function onEndSong()
  if isStoryMode then
    return Function_Continue
  end
  local id = string.gsub(string.lower(songName or ''), ' ', '-')
  if not firstWeek[id] then
    return Function_Continue
  end
  setPropertyFromClass('PlayState', 'isStoryMode', true)
  exitSong(false)
  return Function_Stop
end
