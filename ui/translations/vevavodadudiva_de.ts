<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de" sourcelanguage="en">
<context>
    <name>Failure</name>
    <message>
        <source>A bank&apos;s data file name must end in an extension such as .raw</source>
        <translation>Der Name der Datendatei einer Bank muss auf eine Endung wie .raw enden</translation>
    </message>
    <message>
        <source>Sample %1 has a negative offset or size</source>
        <translation>Sample %1 hat einen negativen Offset oder eine negative Größe</translation>
    </message>
    <message>
        <source>The sample has a negative offset or size</source>
        <translation>Das Sample hat einen negativen Offset oder eine negative Größe</translation>
    </message>
    <message>
        <source>The bank&apos;s data file would grow past its limit of %1 bytes</source>
        <translation>Die Datendatei der Bank würde über ihre Grenze von %1 Bytes wachsen</translation>
    </message>
    <message>
        <source>Not a WAV file</source>
        <translation>Keine WAV-Datei</translation>
    </message>
    <message>
        <source>The WAV file has no format chunk</source>
        <translation>Die WAV-Datei hat keinen Format-Chunk</translation>
    </message>
    <message>
        <source>The WAV file has no data chunk</source>
        <translation>Die WAV-Datei hat keinen Daten-Chunk</translation>
    </message>
    <message>
        <source>The WAV file&apos;s format chunk is too short</source>
        <translation>Der Format-Chunk der WAV-Datei ist zu kurz</translation>
    </message>
    <message>
        <source>The WAV file&apos;s block align (%1) does not match %2 channel of %3 bits</source>
        <translation>Die Blockgröße der WAV-Datei (%1) passt nicht zu %2 Kanal mit %3 Bit</translation>
    </message>
    <message>
        <source>The WAV file&apos;s block align (%1) does not match %2 channels of %3 bits</source>
        <translation>Die Blockgröße der WAV-Datei (%1) passt nicht zu %2 Kanälen mit %3 Bit</translation>
    </message>
    <message>
        <source>The WAV file&apos;s audio is too long for a bank (a bank&apos;s data file holds at most %1 GiB)</source>
        <translation>Die Audiodaten der WAV-Datei sind zu lang für eine Bank (die Datendatei einer Bank fasst höchstens %1 GiB)</translation>
    </message>
    <message>
        <source>The sound file&apos;s audio is too long for a bank (a bank&apos;s data file holds at most %1 GiB)</source>
        <translation>Die Audiodaten der Audiodatei sind zu lang für eine Bank (die Datendatei einer Bank fasst höchstens %1 GiB)</translation>
    </message>
    <message>
        <source>The WAV file&apos;s sample rate of %1 Hz is outside the %2 to %3 Hz a sample can have</source>
        <translation>Die Abtastrate der WAV-Datei von %1 Hz liegt außerhalb der %2 bis %3 Hz, die ein Sample haben kann</translation>
    </message>
    <message>
        <source>The sound file&apos;s sample rate of %1 Hz is outside the %2 to %3 Hz a sample can have</source>
        <translation>Die Abtastrate der Audiodatei von %1 Hz liegt außerhalb der %2 bis %3 Hz, die ein Sample haben kann</translation>
    </message>
    <message>
        <source>Cannot convert a sound at %1 Hz (rates from %2 to %3 Hz can be converted)</source>
        <translation>Audio mit %1 Hz kann nicht umgewandelt werden (umwandelbar sind Abtastraten von %2 bis %3 Hz)</translation>
    </message>
    <message>
        <source>The MP3 decoder cannot give floating-point samples</source>
        <translation>Der MP3-Decoder kann keine Gleitkomma-Samples liefern</translation>
    </message>
    <message>
        <source>Unsupported sound file: %1</source>
        <translation>Nicht unterstützte Audiodatei: %1</translation>
    </message>
    <message>
        <source>Unsupported WAV format: %1</source>
        <translation>Nicht unterstütztes WAV-Format: %1</translation>
    </message>
    <message>
        <source>Damaged sound file: %1</source>
        <translation>Beschädigte Audiodatei: %1</translation>
    </message>
    <message>
        <source>Cannot write the sound file: %1</source>
        <translation>Die Audiodatei kann nicht geschrieben werden: %1</translation>
    </message>
    <message>
        <source>Cannot convert the sound&apos;s rate: %1</source>
        <translation>Die Abtastrate kann nicht umgewandelt werden: %1</translation>
    </message>
    <message>
        <source>The MP3 decoder cannot start: %1</source>
        <translation>Der MP3-Decoder kann nicht starten: %1</translation>
    </message>
    <message>
        <source>No sound output: %1</source>
        <extracomment>The reason after it is the audio server&apos;s.</extracomment>
        <translation>Keine Tonausgabe: %1</translation>
    </message>
    <message>
        <source>File not found</source>
        <translation>Datei nicht gefunden</translation>
    </message>
    <message>
        <source>Invalid filename</source>
        <translation>Ungültiger Dateiname</translation>
    </message>
    <message>
        <source>Too many open files</source>
        <translation>Zu viele offene Dateien</translation>
    </message>
    <message>
        <source>File access denied</source>
        <translation>Dateizugriff verweigert</translation>
    </message>
    <message>
        <source>Read beyond end of file</source>
        <translation>Lesen über das Dateiende hinaus</translation>
    </message>
    <message>
        <source>Disk full</source>
        <translation>Datenträger voll</translation>
    </message>
    <message>
        <source>Invalid numeric input</source>
        <translation>Ungültige numerische Eingabe</translation>
    </message>
    <message>
        <source>I/O error 112: the disk is full</source>
        <translation>E/A-Fehler 112: Der Datenträger ist voll</translation>
    </message>
    <message>
        <source>I/O error 131: a position before the start of the file</source>
        <translation>E/A-Fehler 131: eine Position vor dem Dateianfang</translation>
    </message>
    <message>
        <source>I/O error 1117: the device reported an error</source>
        <translation>E/A-Fehler 1117: Das Gerät hat einen Fehler gemeldet</translation>
    </message>
    <message>
        <source>I/O error %1</source>
        <translation>E/A-Fehler %1</translation>
    </message>
    <message>
        <source>Out of memory</source>
        <translation>Nicht genügend Arbeitsspeicher</translation>
    </message>
    <message>
        <source>Not a regular file</source>
        <translation>Keine reguläre Datei</translation>
    </message>
    <message>
        <source>The bank was changed by another program. It has been loaded again</source>
        <translation>Die Bank wurde von einem anderen Programm geändert. Sie wurde neu geladen</translation>
    </message>
    <message>
        <source>Unknown failure.</source>
        <translation>Unbekannter Fehler.</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <extracomment>A failure&apos;s reason, then the file it is about.</extracomment>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>the audio server cannot play at %1 Hz</source>
        <extracomment>After &quot;No sound output:&quot;.</extracomment>
        <translation>der Audioserver kann nicht mit %1 Hz abspielen</translation>
    </message>
    <message>
        <source>The bank %1 is being changed by another program (waited %2 s for it to finish)</source>
        <translation>Die Bank %1 wird gerade von einem anderen Programm geändert (%2 s auf dessen Ende gewartet)</translation>
    </message>
    <message>
        <source>The bank %1 kept changing while it was read; try again</source>
        <translation>Die Bank %1 hat sich beim Lesen immer wieder geändert; bitte erneut versuchen</translation>
    </message>
    <message>
        <source>The bank %1 was left half-changed, and its journal %2 cannot be followed here: the bank&apos;s folder cannot be written. Nothing was read; run the command again where it can be written, or move the journal away to keep the bank as it is now</source>
        <translation>Die Bank %1 wurde halb geändert zurückgelassen, und ihr Journal %2 kann hier nicht befolgt werden: In den Ordner der Bank kann nicht geschrieben werden. Es wurde nichts gelesen; den Befehl dort erneut ausführen, wo geschrieben werden kann, oder das Journal wegverschieben, um die Bank so zu behalten, wie sie jetzt ist</translation>
    </message>
    <message>
        <source>The bank %1 is shorter than its history says</source>
        <translation>Die Bank %1 ist kürzer, als ihr Verlauf angibt</translation>
    </message>
    <message>
        <source>The bank %1 was changed by another program; its changes made here can no longer be undone</source>
        <translation>Die Bank %1 wurde von einem anderen Programm geändert; die hier an ihr vorgenommenen Änderungen können nicht mehr rückgängig gemacht werden</translation>
    </message>
    <message>
        <source>The bank %1 was changed, but the disk did not confirm the change (%2); check the disk before trusting the bank</source>
        <extracomment>%2 is the disk&apos;s or the system&apos;s reason.</extracomment>
        <translation>Die Bank %1 wurde geändert, aber der Datenträger hat die Änderung nicht bestätigt (%2); den Datenträger prüfen, bevor der Bank vertraut wird</translation>
    </message>
    <message>
        <source>The bank %1 was changed, but could not be read back (%2); load it again to see it as it is</source>
        <extracomment>After an Undo or a Redo; %2 is the disk&apos;s or the system&apos;s reason.</extracomment>
        <translation>Die Bank %1 wurde geändert, konnte danach aber nicht gelesen werden (%2); sie erneut laden, um sie so zu sehen, wie sie ist</translation>
    </message>
    <message>
        <source>The bank %1 was changed, but could not be read back (%2); its changes made here can no longer be undone or redone</source>
        <extracomment>After an Undo or a Redo; %2 is the disk&apos;s or the system&apos;s reason.</extracomment>
        <translation>Die Bank %1 wurde geändert, konnte danach aber nicht gelesen werden (%2); die hier an ihr vorgenommenen Änderungen können nicht mehr rückgängig gemacht oder wiederhergestellt werden</translation>
    </message>
    <message>
        <source>The files were written to %1, but the disk did not confirm their names (%2); check the disk before trusting them</source>
        <extracomment>%2 is the disk&apos;s or the system&apos;s reason.</extracomment>
        <translation>Die Dateien wurden nach %1 geschrieben, aber der Datenträger hat ihre Namen nicht bestätigt (%2); den Datenträger prüfen, bevor den Dateien vertraut wird</translation>
    </message>
    <message>
        <source>The file %1 was written, but the disk did not confirm its name (%2); check the disk before trusting it</source>
        <extracomment>%2 is the disk&apos;s or the system&apos;s reason.</extracomment>
        <translation>Die Datei %1 wurde geschrieben, aber der Datenträger hat ihren Namen nicht bestätigt (%2); den Datenträger prüfen, bevor der Datei vertraut wird</translation>
    </message>
    <message>
        <source>The output file %1 is one of the bank&apos;s own files</source>
        <translation>Die Ausgabedatei %1 ist eine der Dateien der Bank selbst</translation>
    </message>
    <message>
        <source>The output file %1 has the name of a bank&apos;s hidden working file (a lock, journal or kept copy); choose another name</source>
        <translation>Die Ausgabedatei %1 trägt den Namen einer versteckten Arbeitsdatei einer Bank (Sperre, Journal oder aufbewahrte Kopie); bitte einen anderen Namen wählen</translation>
    </message>
    <message>
        <source>Standard output is %1, one of the bank&apos;s own files</source>
        <translation>Die Standardausgabe ist %1, eine der Dateien der Bank selbst</translation>
    </message>
    <message>
        <source>Standard output is %1, a bank&apos;s hidden working file (a lock, journal or kept copy)</source>
        <translation>Die Standardausgabe ist %1, eine versteckte Arbeitsdatei einer Bank (Sperre, Journal oder aufbewahrte Kopie)</translation>
    </message>
    <message>
        <source>The data file %1 is its own index file</source>
        <translation>Die Datendatei %1 ist ihre eigene Indexdatei</translation>
    </message>
    <message>
        <source>The bank file %1 has the name of a bank&apos;s hidden working file (a lock, journal or kept copy); choose another name</source>
        <translation>Die Bankdatei %1 trägt den Namen einer versteckten Arbeitsdatei einer Bank (Sperre, Journal oder aufbewahrte Kopie); bitte einen anderen Namen wählen</translation>
    </message>
    <message>
        <source>The bank&apos;s index %1 is not in the folder of its data file %2</source>
        <translation>Der Index %1 der Bank liegt nicht im Ordner ihrer Datendatei %2</translation>
    </message>
    <message>
        <source>%1 cannot be loaded</source>
        <extracomment>%1 is a library&apos;s file name.</extracomment>
        <translation>%1 kann nicht geladen werden</translation>
    </message>
    <message>
        <source>%1 cannot be loaded: %2</source>
        <extracomment>%1 is a library&apos;s file name, %2 the system&apos;s reason.</extracomment>
        <translation>%1 kann nicht geladen werden: %2</translation>
    </message>
    <message>
        <source>The lock file %1 of the bank %2 is a symbolic link, which this program never makes; remove it, then try again</source>
        <translation>Die Sperrdatei %1 der Bank %2 ist eine symbolische Verknüpfung, wie dieses Programm sie nie anlegt; bitte entfernen und erneut versuchen</translation>
    </message>
    <message>
        <source>The lock file %1 of the bank %2 is a folder, which this program never makes; remove it, then try again</source>
        <translation>Die Sperrdatei %1 der Bank %2 ist ein Ordner, wie dieses Programm ihn nie anlegt; bitte entfernen und erneut versuchen</translation>
    </message>
    <message>
        <source>The lock file %1 of the bank %2 is not a regular file, which this program never makes; remove it, then try again</source>
        <translation>Die Sperrdatei %1 der Bank %2 ist keine reguläre Datei, wie dieses Programm sie nie anlegt; bitte entfernen und erneut versuchen</translation>
    </message>
    <message>
        <source>Nothing to replace: no file in %1 is named &quot;Sound N.wav&quot; for a sample N of the bank</source>
        <translation>Nichts zu ersetzen: Keine Datei in %1 heißt „Sound N.wav“ für ein Sample N der Bank</translation>
    </message>
    <message>
        <source>there is no sample %1: the bank has no samples (%3 appends)</source>
        <translation>es gibt kein Sample %1: die Bank hat keine Samples (%3 hängt an)</translation>
    </message>
    <message>
        <source>there is no sample %1: the bank has no samples</source>
        <translation>es gibt kein Sample %1: die Bank hat keine Samples</translation>
    </message>
    <message>
        <source>there is no sample %1: the bank has 1 sample (%3 appends)</source>
        <translation>es gibt kein Sample %1: die Bank hat 1 Sample (%3 hängt an)</translation>
    </message>
    <message>
        <source>there is no sample %1: the bank has 1 sample</source>
        <translation>es gibt kein Sample %1: die Bank hat 1 Sample</translation>
    </message>
    <message>
        <source>there is no sample %1: the bank has %2 samples (%3 appends)</source>
        <translation>es gibt kein Sample %1: die Bank hat %2 Samples (%3 hängt an)</translation>
    </message>
    <message>
        <source>there is no sample %1: the bank has %2 samples</source>
        <translation>es gibt kein Sample %1: die Bank hat %2 Samples</translation>
    </message>
    <message>
        <source>there is no sound device</source>
        <extracomment>After &quot;No sound output:&quot;.</extracomment>
        <translation>es gibt kein Audiogerät</translation>
    </message>
    <message>
        <source>there is no sound device (%1)</source>
        <extracomment>After &quot;No sound output:&quot;; %1 is the system&apos;s reason.</extracomment>
        <translation>es gibt kein Audiogerät (%1)</translation>
    </message>
    <message>
        <source>the sound device cannot play at %1 Hz</source>
        <extracomment>After &quot;No sound output:&quot;.</extracomment>
        <translation>das Audiogerät kann nicht mit %1 Hz abspielen</translation>
    </message>
    <message>
        <source>the system gave no event to wait on</source>
        <extracomment>After &quot;No sound output:&quot;.</extracomment>
        <translation>das System hat kein Ereignis zum Warten geliefert</translation>
    </message>
    <message>
        <source>Changed since it was checked; nothing of it was written</source>
        <translation>Seit der Prüfung geändert; nichts davon wurde geschrieben</translation>
    </message>
    <message>
        <source>This build reads and writes WAV files only</source>
        <translation>Diese Version liest und schreibt nur WAV-Dateien</translation>
    </message>
    <message>
        <source>This build cannot convert sample rates; convert the file first, or leave out --rate</source>
        <translation>Diese Version kann keine Abtastraten umwandeln; die Datei zuerst umwandeln oder --rate weglassen</translation>
    </message>
    <message>
        <source>%1 has no %2</source>
        <extracomment>%1 is a library&apos;s file name, %2 the name of a function it should have.</extracomment>
        <translation>%1 hat kein %2</translation>
    </message>
    <message>
        <source>The bank %1 was left half-changed, and its journal %2 cannot be followed safely: %3. Nothing was changed; move the journal away to keep the bank as it is now</source>
        <extracomment>%3 says why, in English.</extracomment>
        <translation>Die Bank %1 wurde halb geändert zurückgelassen, und ihr Journal %2 kann nicht sicher befolgt werden: %3. Es wurde nichts geändert; das Journal wegverschieben, um die Bank so zu behalten, wie sie jetzt ist</translation>
    </message>
    <message>
        <source>The bank %1 was left half-changed, and its journal %2 cannot be followed here: %3. Nothing more was changed; run the command again where the bank&apos;s folder can be written, or move the journal away to keep the bank as it is now</source>
        <extracomment>%3 is the failure in the way.</extracomment>
        <translation>Die Bank %1 wurde halb geändert zurückgelassen, und ihr Journal %2 kann hier nicht befolgt werden: %3. Es wurde nichts weiter geändert; den Befehl dort erneut ausführen, wo in den Ordner der Bank geschrieben werden kann, oder das Journal wegverschieben, um die Bank so zu behalten, wie sie jetzt ist</translation>
    </message>
    <message>
        <source>The hidden file %1 beside the bank %2 is not a regular file, so it was not left by a command of yours and is neither followed nor removed. Nothing was changed; if you did not put it there, ask its owner or an administrator to remove it</source>
        <translation>Die versteckte Datei %1 neben der Bank %2 ist keine reguläre Datei, wurde also nicht von einem eigenen Befehl hinterlassen und wird weder befolgt noch entfernt. Es wurde nichts geändert; falls sie nicht selbst dort abgelegt wurde, ihren Eigentümer oder einen Administrator bitten, sie zu entfernen</translation>
    </message>
    <message>
        <source>The hidden file %1 beside the bank %2 is not a regular file (it belongs to %3), so it was not left by a command of yours and is neither followed nor removed. Nothing was changed; if you did not put it there, ask its owner or an administrator to remove it</source>
        <extracomment>%3 is a user&apos;s name.</extracomment>
        <translation>Die versteckte Datei %1 neben der Bank %2 ist keine reguläre Datei (sie gehört %3), wurde also nicht von einem eigenen Befehl hinterlassen und wird weder befolgt noch entfernt. Es wurde nichts geändert; falls sie nicht selbst dort abgelegt wurde, ihren Eigentümer oder einen Administrator bitten, sie zu entfernen</translation>
    </message>
    <message>
        <source>The hidden file %1 beside the bank %2 belongs to %3, so it was not left by a command of yours and is neither followed nor removed. Nothing was changed; if you did not put it there, ask its owner or an administrator to remove it</source>
        <extracomment>%3 is a user&apos;s name.</extracomment>
        <translation>Die versteckte Datei %1 neben der Bank %2 gehört %3, wurde also nicht von einem eigenen Befehl hinterlassen und wird weder befolgt noch entfernt. Es wurde nichts geändert; falls sie nicht selbst dort abgelegt wurde, ihren Eigentümer oder einen Administrator bitten, sie zu entfernen</translation>
    </message>
    <message>
        <source>The hidden file %1 beside the bank %2 can be written by other users in a folder they share (it belongs to %3), so it was not left by a command of yours and is neither followed nor removed. Nothing was changed; if you did not put it there, ask its owner or an administrator to remove it</source>
        <extracomment>%3 is a user&apos;s name.</extracomment>
        <translation>Die versteckte Datei %1 neben der Bank %2 kann in einem gemeinsam genutzten Ordner von anderen Benutzern geschrieben werden (sie gehört %3), wurde also nicht von einem eigenen Befehl hinterlassen und wird weder befolgt noch entfernt. Es wurde nichts geändert; falls sie nicht selbst dort abgelegt wurde, ihren Eigentümer oder einen Administrator bitten, sie zu entfernen</translation>
    </message>
</context>
<context>
    <name>OutcomeNotes</name>
    <message>
        <source>the bank has no sample %1</source>
        <translation>die Bank hat kein Sample %1</translation>
    </message>
    <message>
        <source>the name for sample %1 is &quot;Sound %2.wav&quot;</source>
        <extracomment>%2 is the sample&apos;s number again, in the file name its sample has.</extracomment>
        <translation>der Name für Sample %1 ist „Sound %2.wav“</translation>
    </message>
    <message>
        <source>not named &quot;Sound N.wav&quot; for a sample N of the bank</source>
        <translation>nicht „Sound N.wav“ für ein Sample N der Bank benannt</translation>
    </message>
    <message>
        <source>1 sample</source>
        <translation>1 Sample</translation>
    </message>
    <message>
        <source>%1 samples</source>
        <translation>%1 Samples</translation>
    </message>
    <message>
        <source>%1 written to %2</source>
        <extracomment>%1 is how many samples (&quot;4 samples&quot;), %2 the folder.</extracomment>
        <translation>%1 nach %2 geschrieben</translation>
    </message>
    <message>
        <source>%1 replaced from %2</source>
        <extracomment>%1 is how many samples (&quot;4 samples&quot;), %2 the folder.</extracomment>
        <translation>%1 aus %2 ersetzt</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <extracomment>A file left out, and why.</extracomment>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>; not used: %1</source>
        <extracomment>%1 lists the files left out.</extracomment>
        <translation>; nicht verwendet: %1</translation>
    </message>
    <message>
        <source>%1 to %2</source>
        <extracomment>The rows the files were added as: &quot;Sound 4.wav to Sound 6.wav&quot;.</extracomment>
        <translation>%1 bis %2</translation>
    </message>
    <message>
        <source>Added %1 as %2.</source>
        <extracomment>%1 lists the files added, %2 says as which rows.</extracomment>
        <translation>%1 als %2 hinzugefügt.</translation>
    </message>
    <message>
        <source>Not tried: %1.</source>
        <translation>Nicht versucht: %1.</translation>
    </message>
    <message>
        <source>Undone: %1</source>
        <extracomment>%1 names the step undone, as &quot;Replace sound 3&quot;.</extracomment>
        <translation>Rückgängig gemacht: %1</translation>
    </message>
    <message>
        <source>Redone: %1</source>
        <extracomment>%1 names the step redone, as &quot;Replace sound 3&quot;.</extracomment>
        <translation>Wiederhergestellt: %1</translation>
    </message>
</context>
<context>
    <name>TCommandProgress</name>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>THelpDialog</name>
    <message>
        <source>Space, Enter, double click</source>
        <translation>Leertaste, Eingabe, Doppelklick</translation>
    </message>
    <message>
        <source>Play the row (a double click on a rate or loop value edits it)</source>
        <translation>Die Zeile abspielen (ein Doppelklick auf eine Rate oder einen Loop-Wert bearbeitet ihn)</translation>
    </message>
    <message>
        <source>Esc</source>
        <translation>Esc</translation>
    </message>
    <message>
        <source>Stop the sound (so do Stop, and any other command)</source>
        <translation>Die Wiedergabe stoppen (ebenso Stopp und jeder andere Befehl)</translation>
    </message>
    <message>
        <source>Alt+P</source>
        <translation>Alt+P</translation>
    </message>
    <message>
        <source>Play, or Stop while a sound plays</source>
        <translation>Abspielen, während der Wiedergabe Stopp</translation>
    </message>
    <message>
        <source>Alt+L, Ctrl+O</source>
        <translation>Alt+L, Strg+O</translation>
    </message>
    <message>
        <source>Load a bank</source>
        <translation>Eine Bank laden</translation>
    </message>
    <message>
        <source>Ctrl+N</source>
        <translation>Strg+N</translation>
    </message>
    <message>
        <source>Make a new bank</source>
        <translation>Eine neue Bank anlegen</translation>
    </message>
    <message>
        <source>Alt+E</source>
        <translation>Alt+E</translation>
    </message>
    <message>
        <source>Extract the selected sample</source>
        <translation>Das ausgewählte Sample exportieren</translation>
    </message>
    <message>
        <source>Alt+R</source>
        <translation>Alt+R</translation>
    </message>
    <message>
        <source>Replace the selected sample</source>
        <translation>Das ausgewählte Sample ersetzen</translation>
    </message>
    <message>
        <source>Ctrl+Shift+A</source>
        <translation>Strg+Umschalt+A</translation>
    </message>
    <message>
        <source>Add a sound file at the end (no row need be selected)</source>
        <translation>Eine Audiodatei am Ende hinzufügen (ohne ausgewählte Zeile)</translation>
    </message>
    <message>
        <source>Insert</source>
        <translation>Einfg</translation>
    </message>
    <message>
        <source>Insert a sound file before the selected sample</source>
        <translation>Eine Audiodatei vor dem ausgewählten Sample einfügen</translation>
    </message>
    <message>
        <source>Ctrl+Shift+E</source>
        <translation>Strg+Umschalt+E</translation>
    </message>
    <message>
        <source>Extract every sample to a folder</source>
        <translation>Alle Samples in einen Ordner exportieren</translation>
    </message>
    <message>
        <source>Ctrl+Shift+R</source>
        <translation>Strg+Umschalt+R</translation>
    </message>
    <message>
        <source>Replace samples from a folder of &quot;Sound N.wav&quot; files</source>
        <translation>Samples aus einem Ordner mit „Sound N.wav“-Dateien ersetzen</translation>
    </message>
    <message>
        <source>Alt+A</source>
        <extracomment>The letters are the window&apos;s accelerators (&amp;) in this language.</extracomment>
        <translation>Alt+A, Alt+H</translation>
    </message>
    <message>
        <source>Auto play on or off (Add has no letter of its own)</source>
        <translation>Automatisch abspielen ein oder aus; Hinzufügen</translation>
    </message>
    <message>
        <source>Up, Down</source>
        <translation>Hoch, Herunter</translation>
    </message>
    <message>
        <source>Select another row (with Auto play, it plays)</source>
        <translation>Eine andere Zeile auswählen (mit „Automatisch abspielen“ wird sie abgespielt)</translation>
    </message>
    <message>
        <source>Ctrl+Z</source>
        <translation>Strg+Z</translation>
    </message>
    <message>
        <source>Undo the latest change</source>
        <translation>Die letzte Änderung rückgängig machen</translation>
    </message>
    <message>
        <source>Ctrl+Shift+Z, Ctrl+Y</source>
        <translation>Strg+Umschalt+Z, Strg+Y</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Wiederherstellen</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Entf</translation>
    </message>
    <message>
        <source>Delete the selected sample (after a question)</source>
        <translation>Das ausgewählte Sample löschen (nach einer Rückfrage)</translation>
    </message>
    <message>
        <source>Ctrl+Up, Ctrl+Down</source>
        <translation>Strg+Hoch, Strg+Herunter</translation>
    </message>
    <message>
        <source>Move the selected sample up or down</source>
        <translation>Das ausgewählte Sample nach oben oder unten verschieben</translation>
    </message>
    <message>
        <source>F2, double click</source>
        <translation>F2, Doppelklick</translation>
    </message>
    <message>
        <source>Edit a Sample Rate, Loop Start or Loop End cell (F2 on another cell: the row&apos;s rate)</source>
        <translation>Eine Zelle „Abtastrate“, „Loop-Start“ oder „Loop-Ende“ bearbeiten (F2 auf einer anderen Zelle: die Abtastrate der Zeile)</translation>
    </message>
    <message>
        <source>Menu key, right click</source>
        <translation>Menütaste, Rechtsklick</translation>
    </message>
    <message>
        <source>The list&apos;s menu: Add sound, whole-bank commands, help</source>
        <translation>Das Menü der Liste: Audiodatei hinzufügen, Befehle für die ganze Bank, Hilfe</translation>
    </message>
    <message>
        <source>Ctrl+Q</source>
        <translation>Strg+Q</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>F1</source>
        <translation>F1</translation>
    </message>
    <message>
        <source>This help</source>
        <translation>Diese Hilfe</translation>
    </message>
    <message>
        <source>Ctrl+Shift+F1</source>
        <translation>Strg+Umschalt+F1</translation>
    </message>
    <message>
        <source>About: the version, the libraries and their licences</source>
        <translation>Über: die Version, die Bibliotheken und ihre Lizenzen</translation>
    </message>
    <message>
        <source>Keyboard shortcuts</source>
        <translation>Tastenkürzel</translation>
    </message>
    <message>
        <source>With a button or Auto play focused, its letter works without Alt. Sound files dropped on a row replace it, between two rows are inserted there, below the rows are added at the end; a row dragged out becomes its &quot;Sound N.wav&quot;.</source>
        <translation>Hat eine Schaltfläche oder „Automatisch abspielen“ den Fokus, wirkt ihr Buchstabe auch ohne Alt. Audiodateien, die auf einer Zeile abgelegt werden, ersetzen sie; zwischen zwei Zeilen werden sie dort eingefügt, unterhalb der Zeilen am Ende hinzugefügt. Eine herausgezogene Zeile wird zu ihrer „Sound N.wav“.</translation>
    </message>
    <message>
        <source>LGPL-3.0 (the window)</source>
        <translation>LGPL-3.0 (das Fenster)</translation>
    </message>
    <message>
        <source>LGPL-2.1-or-later (WAV, AIFF, FLAC, Ogg, Opus and more)</source>
        <translation>LGPL-2.1-or-later (WAV, AIFF, FLAC, Ogg, Opus und mehr)</translation>
    </message>
    <message>
        <source>LGPL-2.1 (MP3)</source>
        <translation>LGPL-2.1 (MP3)</translation>
    </message>
    <message>
        <source>BSD-3-Clause (Opus written)</source>
        <translation>BSD-3-Clause (Opus schreiben)</translation>
    </message>
    <message>
        <source>LGPL-2.1-or-later (rate conversion)</source>
        <translation>LGPL-2.1-or-later (Abtastratenwandlung)</translation>
    </message>
    <message>
        <source>LGPL-2.1-or-later (sound output)</source>
        <translation>LGPL-2.1-or-later (Tonausgabe)</translation>
    </message>
    <message>
        <source>An editor for sound banks: a .raw data file of 16-bit mono samples and its .sdt index.</source>
        <translation>Ein Editor für Soundbanks: eine .raw-Datendatei mit 16-Bit-Mono-Samples und ihr .sdt-Index.</translation>
    </message>
    <message>
        <source>Built on:</source>
        <translation>Aufgebaut auf:</translation>
    </message>
    <message>
        <source>Qt %1 at run time.</source>
        <translation>Qt %1 zur Laufzeit.</translation>
    </message>
    <message>
        <source>About %1</source>
        <translation>Über %1</translation>
    </message>
</context>
<context>
    <name>TMainForm</name>
    <message>
        <source>&amp;Play</source>
        <translation>Abs&amp;pielen</translation>
    </message>
    <message>
        <source>New</source>
        <translation>Neu</translation>
    </message>
    <message>
        <source>&amp;Load</source>
        <translation>&amp;Laden</translation>
    </message>
    <message>
        <source>&amp;Add</source>
        <translation>&amp;Hinzufügen</translation>
    </message>
    <message>
        <source>&amp;Extract</source>
        <translation>&amp;Export</translation>
    </message>
    <message>
        <source>&amp;Replace</source>
        <translation>E&amp;rsetzen</translation>
    </message>
    <message>
        <source>&amp;Auto play</source>
        <extracomment>Its accelerator (&amp;) differs from the buttons&apos; (Add may share it, and then has no shortcut).</extracomment>
        <translation>&amp;Automatisch abspielen</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stopp</translation>
    </message>
    <message>
        <source>Stop %1</source>
        <extracomment>The Play button while a sound plays: clicked, it stops the sound; %1 is how far it has played.</extracomment>
        <translation>Stopp %1</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Rückgängig</translation>
    </message>
    <message>
        <source>Undo %1</source>
        <extracomment>%1 names the step, as &quot;Replace sound 3&quot;.</extracomment>
        <translation>Rückgängig: %1</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Wiederherstellen</translation>
    </message>
    <message>
        <source>Redo %1</source>
        <extracomment>%1 names the step, as &quot;Replace sound 3&quot;.</extracomment>
        <translation>Wiederherstellen: %1</translation>
    </message>
    <message>
        <source>Extracting...</source>
        <translation>Wird exportiert...</translation>
    </message>
    <message>
        <source>Adding...</source>
        <translation>Wird hinzugefügt...</translation>
    </message>
    <message>
        <source>Replacing...</source>
        <translation>Wird ersetzt...</translation>
    </message>
    <message>
        <source>Making the new bank...</source>
        <translation>Die neue Bank wird angelegt...</translation>
    </message>
    <message>
        <source>A sound bank&apos;s samples and the commands on them</source>
        <translation>Die Samples einer Soundbank und die Befehle dazu</translation>
    </message>
    <message>
        <source>Samples</source>
        <translation>Samples</translation>
    </message>
    <message>
        <source>One row for each sample of the bank: its name, size, start, sample rate and loop points. Space or Enter plays the row, the menu key opens the list&apos;s menu</source>
        <translation>Eine Zeile je Sample der Bank: Name, Größe, Startposition, Abtastrate und Loop-Punkte. Leertaste oder Eingabe spielt die Zeile ab, die Menütaste öffnet das Menü der Liste</translation>
    </message>
    <message>
        <source>Makes a new bank holding one sound file</source>
        <translation>Legt eine neue Bank mit einer Audiodatei an</translation>
    </message>
    <message>
        <source>Opens a bank and lists its samples</source>
        <translation>Öffnet eine Bank und listet ihre Samples auf</translation>
    </message>
    <message>
        <source>Plays the selected sample, or stops the sound playing</source>
        <translation>Spielt das ausgewählte Sample ab oder stoppt die laufende Wiedergabe</translation>
    </message>
    <message>
        <source>Adds a sound file at the end of the bank</source>
        <translation>Fügt eine Audiodatei am Ende der Bank hinzu</translation>
    </message>
    <message>
        <source>Writes the selected sample to a sound file</source>
        <translation>Schreibt das ausgewählte Sample in eine Audiodatei</translation>
    </message>
    <message>
        <source>Replaces the selected sample&apos;s audio with a sound file&apos;s</source>
        <translation>Ersetzt die Audiodaten des ausgewählten Samples durch die einer Audiodatei</translation>
    </message>
    <message>
        <source>Plays each sample as it is selected</source>
        <translation>Spielt jedes Sample ab, sobald es ausgewählt wird</translation>
    </message>
    <message>
        <source>The program&apos;s maker</source>
        <translation>Hersteller des Programms</translation>
    </message>
    <message>
        <source>The maker&apos;s web address</source>
        <translation>Webadresse des Herstellers</translation>
    </message>
    <message>
        <source>The list&apos;s menu</source>
        <translation>Menü der Liste</translation>
    </message>
    <message>
        <source>Where the dragged row or the dropped files go</source>
        <translation>Wohin die gezogene Zeile oder die abgelegten Dateien kommen</translation>
    </message>
    <message>
        <source>The sample a dropped file replaces</source>
        <translation>Das Sample, das eine abgelegte Datei ersetzt</translation>
    </message>
    <message>
        <source>%1 cannot be read now: %2</source>
        <translation>%1 kann gerade nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>Loaded again: %1 was changed by another program</source>
        <translation>Neu geladen: %1 wurde von einem anderen Programm geändert</translation>
    </message>
    <message>
        <source>Moving sample %1...</source>
        <translation>Sample %1 wird verschoben...</translation>
    </message>
    <message>
        <source>Inserting sounds...</source>
        <translation>Audiodateien werden eingefügt...</translation>
    </message>
    <message>
        <source>Replacing sample %1...</source>
        <translation>Sample %1 wird ersetzt...</translation>
    </message>
    <message>
        <source>Adding sounds...</source>
        <translation>Audiodateien werden hinzugefügt...</translation>
    </message>
    <message>
        <source>Sample rate must be a whole number from %1 to %2, not &apos;%3&apos;.</source>
        <translation>Die Abtastrate muss eine ganze Zahl von %1 bis %2 sein, nicht „%3“.</translation>
    </message>
    <message>
        <source>Loop start must be a whole number from %1 to %2, not &apos;%3&apos;.</source>
        <translation>Der Loop-Start muss eine ganze Zahl von %1 bis %2 sein, nicht „%3“.</translation>
    </message>
    <message>
        <source>Loop end must be a whole number from %1 to %2, not &apos;%3&apos;.</source>
        <translation>Das Loop-Ende muss eine ganze Zahl von %1 bis %2 sein, nicht „%3“.</translation>
    </message>
    <message>
        <source>Insert sound before...</source>
        <translation>Audiodatei davor einfügen...</translation>
    </message>
    <message>
        <source>Inserting...</source>
        <translation>Wird eingefügt...</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Deleting...</source>
        <translation>Wird gelöscht...</translation>
    </message>
    <message>
        <source>Move up</source>
        <translation>Nach oben</translation>
    </message>
    <message>
        <source>Moving...</source>
        <translation>Wird verschoben...</translation>
    </message>
    <message>
        <source>Move down</source>
        <translation>Nach unten</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Abspielen</translation>
    </message>
    <message>
        <source>Extract...</source>
        <translation>Exportieren...</translation>
    </message>
    <message>
        <source>Replace...</source>
        <translation>Ersetzen...</translation>
    </message>
    <message>
        <source>Add sound...</source>
        <translation>Audiodatei hinzufügen...</translation>
    </message>
    <message>
        <source>Extract all to folder...</source>
        <translation>Alle in Ordner exportieren...</translation>
    </message>
    <message>
        <source>Extracting every sample...</source>
        <translation>Alle Samples werden exportiert...</translation>
    </message>
    <message>
        <source>Replace from folder...</source>
        <translation>Aus Ordner ersetzen...</translation>
    </message>
    <message>
        <source>New bank...</source>
        <translation>Neue Bank...</translation>
    </message>
    <message>
        <source>Load bank...</source>
        <translation>Bank laden...</translation>
    </message>
    <message>
        <source>Recent banks</source>
        <translation>Zuletzt geöffnete Banken</translation>
    </message>
    <message>
        <source>The bank is gone: it has been taken off the recent banks.</source>
        <translation>Die Bank ist nicht mehr da: Sie wurde aus den zuletzt geöffneten Banken entfernt.</translation>
    </message>
    <message>
        <source>The list shows no samples: Add sound... in the list&apos;s menu (Ctrl+Shift+A) adds one.</source>
        <translation>Die Liste zeigt keine Samples: „Audiodatei hinzufügen...“ im Menü der Liste (Strg+Umschalt+A) fügt eines hinzu.</translation>
    </message>
    <message>
        <source>The list shows no samples.</source>
        <translation>Die Liste zeigt keine Samples.</translation>
    </message>
    <message>
        <source>Select the sample to play first.</source>
        <translation>Bitte zuerst das Sample wählen, das abgespielt werden soll.</translation>
    </message>
    <message>
        <source>Select the sample to extract first.</source>
        <translation>Bitte zuerst das Sample wählen, das exportiert werden soll.</translation>
    </message>
    <message>
        <source>Select the sample to replace first.</source>
        <translation>Bitte zuerst das Sample wählen, das ersetzt werden soll.</translation>
    </message>
    <message>
        <source>Select a sample first, or use Add sound... in the list&apos;s menu (Ctrl+Shift+A), which needs none.</source>
        <translation>Bitte zuerst ein Sample wählen, oder „Audiodatei hinzufügen...“ im Menü der Liste (Strg+Umschalt+A) nehmen, das keines braucht.</translation>
    </message>
    <message>
        <source>Replacing samples...</source>
        <translation>Samples werden ersetzt...</translation>
    </message>
    <message>
        <source>Keyboard shortcuts</source>
        <translation>Tastenkürzel</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Über</translation>
    </message>
    <message>
        <source>The row&apos;s commands, those on the whole bank, Undo, Redo and the help</source>
        <translation>Die Befehle für die Zeile und für die ganze Bank, Rückgängig, Wiederherstellen und die Hilfe</translation>
    </message>
</context>
<context>
    <name>TQtFileDialogs</name>
    <message>
        <source>All files</source>
        <translation>Alle Dateien</translation>
    </message>
    <message>
        <source>Sound files</source>
        <translation>Audiodateien</translation>
    </message>
    <message>
        <source>Wave Sound</source>
        <translation>Wave-Audio</translation>
    </message>
    <message>
        <source>Sun audio</source>
        <translation>Sun-Audio</translation>
    </message>
    <message>
        <source>Delete Sound %1.wav?</source>
        <translation>Sound %1.wav löschen?</translation>
    </message>
    <message>
        <source>Delete Sound %1.wav? Sound %2 becomes %3.</source>
        <extracomment>%2, the last sample, takes the number %3 of the one deleted.</extracomment>
        <translation>Sound %1.wav löschen? Sound %2 wird zu %3.</translation>
    </message>
    <message>
        <source>Delete Sound %1.wav? Sounds %2-%3 become %4-%5.</source>
        <extracomment>Samples %2 to %3 take the numbers %4 to %5.</extracomment>
        <translation>Sound %1.wav löschen? Sounds %2–%3 werden zu %4–%5.</translation>
    </message>
    <message>
        <source>Load bank</source>
        <translation>Bank laden</translation>
    </message>
    <message>
        <source>Add sound</source>
        <translation>Audiodatei hinzufügen</translation>
    </message>
    <message>
        <source>Replace sound %1</source>
        <translation>Sample %1 ersetzen</translation>
    </message>
    <message>
        <source>Insert sound before sound %1</source>
        <translation>Audiodatei vor Sample %1 einfügen</translation>
    </message>
    <message>
        <source>New bank: data file</source>
        <translation>Neue Bank: Datendatei</translation>
    </message>
    <message>
        <source>New bank: first sound</source>
        <translation>Neue Bank: erste Audiodatei</translation>
    </message>
    <message>
        <source>Extract sound ...</source>
        <translation>Sample exportieren ...</translation>
    </message>
    <message>
        <source>Extract all to folder</source>
        <translation>Alle in Ordner exportieren</translation>
    </message>
    <message>
        <source>Replace from folder</source>
        <translation>Aus Ordner ersetzen</translation>
    </message>
    <message>
        <source>The sound file plays at %1 Hz and this sample at %2 Hz.

Convert the file to %2 Hz? (No keeps the file&apos;s rate.)</source>
        <translation>Die Audiodatei spielt mit %1 Hz, dieses Sample mit %2 Hz.

Die Datei in %2 Hz umwandeln? („Nein“ behält die Abtastrate der Datei.)</translation>
    </message>
    <message>
        <source>Replace the bank %1 (%2 sample) with a new bank holding one sound?</source>
        <extracomment>%1 is the bank&apos;s data file, %2 how many samples it holds.</extracomment>
        <translation>Die Bank %1 (%2 Sample) durch eine neue Bank mit einer Audiodatei ersetzen?</translation>
    </message>
    <message>
        <source>Replace the bank %1 (%2 samples) with a new bank holding one sound?</source>
        <translation>Die Bank %1 (%2 Samples) durch eine neue Bank mit einer Audiodatei ersetzen?</translation>
    </message>
    <message>
        <source>Replace Sound %1.wav with %2?</source>
        <translation>Sound %1.wav durch %2 ersetzen?</translation>
    </message>
    <message>
        <source>Replace</source>
        <translation>Ersetzen</translation>
    </message>
    <message>
        <source>New</source>
        <translation>Neu</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
</context>
<context>
    <name>TSampleTableModel</name>
    <message>
        <source>Index</source>
        <translation>Index</translation>
    </message>
    <message>
        <source>Size (byte)</source>
        <translation>Größe (Byte)</translation>
    </message>
    <message>
        <source>Start Pos(Byte)</source>
        <translation>Startpos. (Byte)</translation>
    </message>
    <message>
        <source>Sample Rate(Hz)</source>
        <translation>Abtastrate (Hz)</translation>
    </message>
    <message>
        <source>Loop Start</source>
        <translation>Loop-Start</translation>
    </message>
    <message>
        <source>Loop End</source>
        <translation>Loop-Ende</translation>
    </message>
</context>
<context>
    <name>TSoundPanel</name>
    <message>
        <source>no samples</source>
        <translation>keine Samples</translation>
    </message>
    <message>
        <source>1 sample, %1</source>
        <translation>1 Sample, %1</translation>
    </message>
    <message>
        <source>%1 samples, %2</source>
        <translation>%1 Samples, %2</translation>
    </message>
    <message>
        <source>no rate</source>
        <translation>keine Abtastrate</translation>
    </message>
    <message>
        <source>%1: %2, %3 Hz, at byte %4</source>
        <extracomment>The selected sample: its name, its length, its rate and where it starts in the data file.</extracomment>
        <translation>%1: %2, %3 Hz, ab Byte %4</translation>
    </message>
    <message>
        <source>Selected sample</source>
        <translation>Ausgewähltes Sample</translation>
    </message>
    <message>
        <source>The bank&apos;s facts and the selected sample&apos;s waveform</source>
        <translation>Angaben zur Bank und die Wellenform des ausgewählten Samples</translation>
    </message>
    <message>
        <source>The bank, its samples and their length; the selected sample&apos;s length, rate and start in the data file</source>
        <translation>Die Bank, ihre Samples und deren Länge; Länge, Abtastrate und Startposition des ausgewählten Samples in der Datendatei</translation>
    </message>
    <message>
        <source>No bank loaded</source>
        <translation>Keine Bank geladen</translation>
    </message>
</context>
<context>
    <name>TTransientNote</name>
    <message>
        <source>What a command just did</source>
        <translation>Was ein Befehl gerade getan hat</translation>
    </message>
</context>
<context>
    <name>TWaveformView</name>
    <message>
        <source>Waveform</source>
        <translation>Wellenform</translation>
    </message>
    <message>
        <source>Select a sample to see its waveform</source>
        <translation>Ein Sample auswählen, um seine Wellenform zu sehen</translation>
    </message>
    <message>
        <source>%1 cannot be shown: %2</source>
        <extracomment>%1 is the sample (&quot;Sound 2.wav&quot;), %2 why its waveform cannot be shown.</extracomment>
        <translation>%1 kann nicht angezeigt werden: %2</translation>
    </message>
    <message>
        <source>Measuring %1: %2%</source>
        <extracomment>%1 is the sample (&quot;Sound 2.wav&quot;), %2 how much of it has been read, in per cent.</extracomment>
        <translation>%1 wird gelesen: %2 %</translation>
    </message>
    <message>
        <source>%1 holds no audio</source>
        <translation>%1 enthält keine Audiodaten</translation>
    </message>
    <message>
        <source>The waveform of %1</source>
        <translation>Die Wellenform von %1</translation>
    </message>
    <message>
        <source>the bank was changed by another program since it was loaded.</source>
        <translation>die Bank wurde seit dem Laden von einem anderen Programm geändert.</translation>
    </message>
</context>
<context>
    <name>UndoStep</name>
    <message>
        <source>New bank</source>
        <translation>Neue Bank</translation>
    </message>
    <message>
        <source>Add sound %1</source>
        <translation>Sample %1 hinzufügen</translation>
    </message>
    <message>
        <source>Replace sound %1</source>
        <translation>Sample %1 ersetzen</translation>
    </message>
    <message>
        <source>Replace from folder</source>
        <translation>Aus Ordner ersetzen</translation>
    </message>
    <message>
        <source>Insert sound %1</source>
        <translation>Sample %1 einfügen</translation>
    </message>
    <message>
        <source>Insert sounds %1-%2</source>
        <translation>Samples %1–%2 einfügen</translation>
    </message>
    <message>
        <source>Delete sound %1</source>
        <translation>Sample %1 löschen</translation>
    </message>
    <message>
        <source>Move sound %1</source>
        <translation>Sample %1 verschieben</translation>
    </message>
    <message>
        <source>Set sample rate of sound %1</source>
        <translation>Abtastrate von Sample %1 setzen</translation>
    </message>
    <message>
        <source>Set loop start of sound %1</source>
        <translation>Loop-Start von Sample %1 setzen</translation>
    </message>
    <message>
        <source>Set loop end of sound %1</source>
        <translation>Loop-Ende von Sample %1 setzen</translation>
    </message>
</context>
</TS>
