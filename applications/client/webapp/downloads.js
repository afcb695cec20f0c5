// The downloads page. The browser calls the four global functions below with download JSON:
// the stored records when the page opens (DownloadJsonInit for each, then initList), running
// downloads on every change (DownloadUpdated, named by the engine's download id; one that failed
// stays listed with the failure's kind), and a download
// that has just become a record (UpdateDownloadedJsonArry, named by its record number). When
// the list could not be saved, DownloadListSaved says why, and again once a save succeeds.
'use strict';

var Downloads = (function () {
  var incoming = [];
  var records = [];
  var running = {};
  var missing = {};
  // Why the browser could not save the list; empty while it is saved.
  var unsavedReason = '';

  function size(bytes) {
    var value = Number(bytes);
    if (!isFinite(value) || value < 0) {
      return '?';
    }
    var units = ['B', 'KB', 'MB', 'GB', 'TB'];
    var unit = 0;
    while (value >= 1024 && unit < units.length - 1) {
      value /= 1024;
      unit++;
    }
    return (unit === 0 ? String(value) : value.toFixed(1)) + ' ' + units[unit];
  }

  // The text of each kind of failure the browser names.
  var FAILURE_TEXTS = {
    network: 'downloadFailedNetwork',
    diskFull: 'downloadFailedDiskFull',
    noPermission: 'downloadFailedNoPermission',
    server: 'downloadFailedServer',
  };

  function changeState(download, action) {
    magic.changeDownloadState(String(download.nID), String(action));
  }

  function runningView(download) {
    var view = Page.element('div', undefined, 'download');
    var info = Page.element('div', undefined, 'info');
    info.appendChild(Page.element('div', download.filename, 'name'));
    var received = Number(download.bytesReceived);
    var total = Number(download.totalBytes);
    var progress = document.createElement('progress');
    if (total > 0) {
      progress.max = total;
      progress.value = Math.min(received, total);
    }
    info.appendChild(progress);
    var details = size(download.bytesReceived) + ' / ' + size(download.totalBytes);
    if (download.state === 'pause') {
      details += ' · ' + Page.text('paused');
    } else if (download.state === 'cancel') {
      details += ' · ' + Page.text('cancelled');
    } else if (download.state === 'failed') {
      details += ' · ' + Page.text(FAILURE_TEXTS[download.failure] || 'downloadFailed');
    }
    info.appendChild(Page.element('div', details, 'details'));
    view.appendChild(info);
    if (download.state !== 'cancel' && download.state !== 'failed') {
      var paused = download.state === 'pause';
      view.appendChild(Page.button(paused ? 'resume' : 'pause', function () {
        changeState(download, paused ? 1 : 0);
      }));
      view.appendChild(Page.button('cancelDownload', function () {
        changeState(download, 2);
      }, 'danger'));
    }
    return view;
  }

  function recordView(record) {
    var view = Page.element('div', undefined, 'download');
    var info = Page.element('div', undefined, 'info');
    info.appendChild(Page.element('div', record.filename, 'name'));
    var details = size(record.totalBytes) + ' · ' + record.endTime + ' · ' +
        (missing[record.nID] ? Page.text('fileMissing') : Page.text('completed'));
    info.appendChild(Page.element('div', details, 'details'));
    info.appendChild(Page.element('div', record.savePath, 'details'));
    view.appendChild(info);
    if (!missing[record.nID]) {
      view.appendChild(Page.button('open', function () {
        magic.openDownloadFile(record.savePath);
      }));
      view.appendChild(Page.button('showInFolder', function () {
        magic.openFileDir(record.savePath);
      }));
    }
    view.appendChild(Page.button('removeFromList', function () {
      magic.deleteDownloadFile(record.savePath, String(record.nID));
      records = records.filter(function (other) { return other.nID !== record.nID; });
      // The browser gives a removed record's number to the next completed download.
      delete missing[record.nID];
      render();
    }, 'danger'));
    return view;
  }

  function renderSaveNote() {
    var note = document.getElementById('download_list_not_saved');
    note.textContent = unsavedReason ? Page.text('listNotSaved') + unsavedReason : '';
    note.hidden = !unsavedReason;
  }

  function render() {
    var list = document.getElementById('download_list');
    if (!list) {
      return;
    }
    renderSaveNote();
    list.textContent = '';
    Object.keys(running).forEach(function (id) {
      list.appendChild(runningView(running[id]));
    });
    for (var i = records.length - 1; i >= 0; i--) {
      list.appendChild(recordView(records[i]));
    }
    document.getElementById('download_empty').hidden = list.children.length > 0;
  }

  // Marks records whose file is gone from the disk.
  function checkFile(record) {
    magic.checkFileExists(record.savePath).then(function (exists) {
      if (exists === false && !missing[record.nID]) {
        missing[record.nID] = true;
        render();
      }
    });
  }

  function addRecord(record) {
    records.push(record);
    checkFile(record);
  }

  return {
    init: function (record) {
      incoming.push(record);
    },
    listReady: function () {
      records = [];
      missing = {};
      incoming.forEach(addRecord);
      incoming = [];
      render();
    },
    updated: function (download) {
      if (download.bIsComplete) {
        delete running[download.nID];
      } else {
        running[download.nID] = download;
      }
      render();
    },
    completed: function (record) {
      addRecord(record);
      render();
    },
    listSaved: function (state) {
      unsavedReason = state.saved ? '' : String(state.reason || '');
      render();
    },
    render: render,
  };
})();

function DownloadJsonInit(record) {
  Downloads.init(record);
}

function initList() {
  Downloads.listReady();
}

function DownloadUpdated(download) {
  Downloads.updated(download);
}

function UpdateDownloadedJsonArry(record) {
  Downloads.completed(record);
}

function DownloadListSaved(state) {
  Downloads.listSaved(state);
}

document.addEventListener('DOMContentLoaded', function () {
  Page.applyTexts();
  Downloads.render();
  Page.loadSettings().then(Downloads.render);
});
