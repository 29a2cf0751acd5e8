function onCreatePost() startCountdown() startCountdown() end
function onCountdownTick(n) if n == 1 then triggerEvent('Hey!', 'BF', '0.5') end end
function onUpdate() n = (n or 0) + 1 if n == 30 then endSong() endSong() end end
